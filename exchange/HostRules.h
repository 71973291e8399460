// The host's own rules and tables, in one place: the exchange file's name and
// size limit, the integer of its records, text kinds, layers and layer
// groups, the RGB table and the solid colour, picked points, the attribute
// flags, and the numbers the host uses for colours and line types. Every
// rule header of the library, the command and the tools takes them from here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Markers.h"
#include "RgbColour.h"

namespace tarvik {

using Integer = int32_t;

// The exchange file's name; the host writes it beside the command it starts.
inline constexpr std::u16string_view kTempFileName = u"JWC_TEMP.TXT";

// The largest exchange file read; a larger one counts as no file.
inline constexpr size_t kMaxExchangeFileBytes = size_t{1} << 31;

// Text kinds: 0 is a free size, 1 to 10 the host's own kinds.
inline constexpr Integer kFreeTextKind = 0;
inline constexpr int kTextKinds = 10;
inline constexpr bool IsHostTextKind(Integer kind) { return kind >= 1 && kind <= kTextKinds; }

// 16 layer groups of 16 layers each. A layer group or layer out of range
// counts as 0, wherever one is used as an index or for its scale.
inline constexpr int kLayers = 16;
inline constexpr int kLayersInAll = kLayers * kLayers;
inline constexpr bool InLayerRange(Integer v) { return v >= 0 && v < kLayers; }
inline constexpr size_t LayerIndex(Integer v) {
    return InLayerRange(v) ? static_cast<size_t>(v) : 0;
}
// A layer's place in the tables of all layers: its group's 16, then its own.
inline constexpr size_t LayerSlot(Integer lgrp, Integer lay) {
    return LayerIndex(lgrp) * kLayers + LayerIndex(lay);
}
// Each layer group's scale, which sizes its texts and markers on paper.
using LayerGroupScales = std::array<double, kLayers>;
inline constexpr double LayerGroupScale(const LayerGroupScales& scales, Integer lgrp) {
    return scales[LayerIndex(lgrp)];
}

// The solid colours 1 to 356 of the host's RGB table, and the line colour
// that stands for a solid colour of its own.
inline constexpr int kRgbEntries = 356;
inline constexpr Integer kSolidColour = 10;

// Picked points are numbered 1 to 99; slot 0 is unused.
inline constexpr Integer kMaxPickedPoint = 99;
inline constexpr bool IsPickedPointNumber(Integer k) { return k >= 1 && k <= kMaxPickedPoint; }
inline constexpr size_t kPickedPointSlots = kMaxPickedPoint + 1;

// The attribute flags z1 to z5, bit k standing for flag k + 1.
inline constexpr int kAttrFlags = 5;
inline constexpr Integer AttrBit(int flag) { return Integer{1} << (flag - 1); }
// z4 counts only without z5.
inline constexpr Integer NormalAttr(Integer att) {
    Integer v = att & (AttrBit(1) | AttrBit(2) | AttrBit(3) | AttrBit(5));
    if ((att & AttrBit(4)) && !(att & AttrBit(5))) v |= AttrBit(4);
    return v;
}

// A command's colour and line-type numbers against the host's: the first
// nine are the same; the host's extra colours start at 101, its extra line
// types at 11 and then at 31. A number of 0 or less is the host's current
// one, which only the exchange object knows.
inline constexpr Integer kBasicColours = 9;
inline constexpr Integer kExtraColourOffset = 91;
inline constexpr Integer kBasicLineTypes = 9;
inline constexpr Integer kFirstExtraLineTypes = 18;
inline constexpr Integer kFirstExtraLineTypeOffset = 1;
inline constexpr Integer kLaterExtraLineTypeOffset = 12;

inline constexpr Integer HostColourNumber(Integer c) {
    return c <= kBasicColours ? c : c + kExtraColourOffset;
}
inline constexpr Integer HostLineTypeNumber(Integer c) {
    if (c <= kBasicLineTypes) return c;
    if (c <= kFirstExtraLineTypes) return c + kFirstExtraLineTypeOffset;
    return c + kLaterExtraLineTypeOffset;
}

// The colours the host shows, by line colour number.
struct HostColourEntry {
    Integer col, r, g, b;
};
inline constexpr HostColourEntry kHostColours[] = {
    {1, 0, 192, 192},     {2, 0, 0, 0},       {3, 0, 192, 0},      {4, 192, 192, 0},
    {5, 192, 0, 192},     {6, 0, 0, 255},     {7, 0, 128, 128},    {8, 255, 0, 128},
    {9, 255, 128, 255},   {101, 0, 0, 0},     {102, 255, 0, 0},    {103, 0, 255, 0},
    {104, 0, 0, 255},     {105, 255, 255, 0}, {106, 255, 0, 255},  {107, 0, 255, 255},
    {108, 0, 0, 0},       {109, 192, 0, 128}, {110, 192, 128, 64}, {111, 255, 128, 0},
    {112, 128, 192, 128}, {113, 0, 128, 255}, {114, 128, 64, 255}, {115, 192, 192, 192},
    {116, 128, 128, 128},
};

// The colour the host shows for a line colour number; 0 (black) for a
// number it has no colour for.
inline constexpr Integer HostDisplayColour(Integer col) {
    for (const HostColourEntry& e : kHostColours) {
        if (e.col == col) return MakeRGB(e.r, e.g, e.b);
    }
    return 0;
}

// The font of a new object and of a reset writer: "<ＭＳ ゴシック>" (ASCII
// brackets, two full-width letters, an ASCII space and four katakana).
inline constexpr std::u16string_view kDefaultFont = u"<\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF>";

}  // namespace tarvik
