// The exchange file's keywords, in one table: each line's word, what its
// first token holds after the word, the operands the library writes after
// it, and where such a line stands. The reader recognises lines by these
// words, the writers begin their lines with them, and the stand-in host's
// checker holds answers and selections against them.
#pragma once

#include <iterator>

#include "AttributeRules.h"
#include "HostRules.h"
#include "Keyword.h"

namespace tarvik {
namespace kw {

inline constexpr uint8_t kHeaderOnly = kInHeader;
inline constexpr uint8_t kEverywhere = kInHeader | kInSelection | kInAnswer;

// The host's drawing state, which it writes before the selection.
inline constexpr Keyword File{{.written = "file=",
                               .prefix = true,
                               .glued = Glued::Text,
                               .shapes = {nullptr},
                               .places = kHeaderOnly}};
inline constexpr Keyword AxisAngle{{.written = "hk", .shapes = {"r"}, .places = kHeaderOnly}};
inline constexpr Keyword Scales{
    {.written = "hs", .shapes = {"rrrrrrrrrrrrrrrr"}, .places = kHeaderOnly}};
inline constexpr Keyword SheetSize{{.written = "hzs", .shapes = {"rr"}, .places = kHeaderOnly}};
inline constexpr Keyword KindWidths{
    {.written = "hcw", .shapes = {"rrrrrrrrrr"}, .places = kHeaderOnly}};
inline constexpr Keyword KindHeights{
    {.written = "hch", .shapes = {"rrrrrrrrrr"}, .places = kHeaderOnly}};
inline constexpr Keyword KindSpacings{
    {.written = "hcd", .shapes = {"rrrrrrrrrr"}, .places = kHeaderOnly}};
inline constexpr Keyword KindColours{
    {.written = "hcc", .shapes = {"iiiiiiiiii"}, .places = kHeaderOnly}};
inline constexpr Keyword RgbTable{{.written = "hrgb", .shapes = {nullptr}, .places = kHeaderOnly}};
inline constexpr Keyword GroupName{{.written = "lgn",
                                    .prefix = true,
                                    .glued = Glued::Text,
                                    .shapes = {nullptr},
                                    .places = kHeaderOnly}};
inline constexpr Keyword LayerName{{.written = "lyn",
                                    .prefix = true,
                                    .glued = Glued::Text,
                                    .shapes = {nullptr},
                                    .places = kHeaderOnly}};
inline constexpr Keyword PickedPoint{{.written = "hp",
                                      .prefix = true,
                                      .glued = Glued::Text,
                                      .shapes = {"rr"},
                                      .places = kHeaderOnly}};
// Paper units, and the drawing's area: written back in an answer too.
inline constexpr Keyword PaperUnits{{.written = "bz", .places = kInHeader | kInAnswer}};
inline constexpr Keyword Area{
    {.written = "hn", .shapes = {"rrrr"}, .places = kInHeader | kInAnswer}};

// The attribute lines, which apply to the entities after them.
inline constexpr Keyword LayerGroup{{.written = "lg",
                                     .prefix = true,
                                     .glued = Glued::HexDigit,
                                     .shapes = {"", "i"},
                                     .places = kEverywhere}};
inline constexpr Keyword Layer{{.written = "ly",
                                .prefix = true,
                                .glued = Glued::HexDigit,
                                .shapes = {"", "i"},
                                .places = kEverywhere}};
// Colour 10 carries its solid colour as an operand.
inline constexpr Keyword Colour{{.written = "lc",
                                 .prefix = true,
                                 .glued = Glued::Whole,
                                 .shapedValue = kSolidColour,
                                 .valueShape = "s",
                                 .places = kEverywhere}};
inline constexpr Keyword LineType{
    {.written = "lt", .prefix = true, .glued = Glued::Whole, .places = kEverywhere}};
inline constexpr Keyword Width{{.written = "lw",
                                .prefix = true,
                                .glued = Glued::Whole,
                                .low = 0,
                                .high = kMaxWidth,
                                .places = kEverywhere}};
// A font name may hold spaces: the writer puts a quote into the word, which
// makes the rest of the line the first token.
inline constexpr Keyword Font{{.written = "cn\"$",
                               .read = "cn$",
                               .prefix = true,
                               .glued = Glued::Text,
                               .places = kEverywhere}};
// Text kind 0, a free size, carries the size and colour as operands.
inline constexpr Keyword TextKind{{.written = "cn",
                                   .prefix = true,
                                   .glued = Glued::Whole,
                                   .low = kFreeTextKind,
                                   .high = kTextKinds,
                                   .shapedValue = kFreeTextKind,
                                   .valueShape = "rrri",
                                   .places = kEverywhere}};
inline constexpr Keyword TextStyle{{.written = "cc",
                                    .prefix = true,
                                    .glued = Glued::Digit,
                                    .low = 0,
                                    .high = kMaxTextStyle,
                                    .places = kEverywhere}};
// The attribute flags "z1" to "z5" of the next entity.
inline constexpr Keyword AttrFlag{{.written = "z",
                                   .prefix = true,
                                   .glued = Glued::Digit,
                                   .low = 1,
                                   .high = kAttrFlags,
                                   .places = kEverywhere}};
inline constexpr Keyword PointColour{
    {.written = "pn", .prefix = true, .glued = Glued::Whole, .places = kEverywhere}};

// Grouping: a polyline from "pl" to "#"; a dimension announced by "msg",
// made of the next plain line and the next "cs" text.
inline constexpr Keyword PolylineStart{{.written = "pl", .places = kEverywhere}};
inline constexpr Keyword DimensionStart{{.written = "msg", .places = kEverywhere}};
inline constexpr Keyword GroupEnd{{.written = "#", .places = kEverywhere}};
// The next entity's link to a picked point.
inline constexpr Keyword PointLink{
    {.written = "hhp", .prefix = true, .glued = Glued::Text, .places = kInHeader | kInSelection}};

// Entities; a line segment has no keyword, only its four reals.
inline constexpr Keyword Circle{{.written = "ci", .shapes = {"rrr", "rrrrrrr"}}};
inline constexpr Keyword Point{{.written = "pt", .shapes = {"rr", "rrrrm"}}};
inline constexpr Keyword Block{{.written = "BL", .shapes = {"rrt"}, .places = kInSelection}};
inline constexpr Keyword Solid{{.written = "sl", .shapes = {"rrrr", "rrrrrr", "rrrrrrrr"}}};
inline constexpr Keyword SolidC{{.written = "sc", .shapes = {"rrrrrrrc"}}};
inline constexpr Keyword SolidD{{.written = "se", .shapes = {"rrrrrrrd"}}};
inline constexpr Keyword SolidO{{.written = "so", .shapes = {"rrrrrrrr"}}};
inline constexpr Keyword SolidG{{.written = "sg", .shapes = {"rrrrrrrr"}}};
inline constexpr const char* kSegmentShape = "rrrr";

// The text keywords; the index is the text record's `no`.
inline constexpr Keyword kTexts[] = {
    {{.written = "ch", .shapes = {"rrrrt"}}}, {{.written = "cv", .shapes = {"rrrrt"}}},
    {{.written = "cs", .shapes = {"rrrrt"}}}, {{.written = "cr", .shapes = {"rrrrt"}}},
    {{.written = "co", .shapes = {"rrrrt"}}}, {{.written = "cp", .shapes = {"rrrrt"}}},
    {{.written = "ct", .shapes = {"rrrrt"}}}, {{.written = "ck", .shapes = {"rrrrt"}}},
    {{.written = "cz", .shapes = {"rrrrt"}}}, {{.written = "c2", .shapes = {"rrrrt"}}},
};
inline constexpr int kTextCount = static_cast<int>(std::size(kTexts));
// The text that completes a dimension.
inline constexpr int kDimensionTextNo = 2;

// Lines of the answer alone: a comment the host passes over, and the whole
// of an empty answer.
inline constexpr Keyword Comment{{.written = "h#",
                                  .prefix = true,
                                  .glued = Glued::Text,
                                  .shapes = {nullptr},
                                  .places = kInAnswer}};
inline constexpr Keyword EmptyAnswer{{.written = "hq", .places = kInAnswer}};

// Every keyword, for looking a line's up.
inline constexpr const Keyword* kAll[] = {
    &File,          &AxisAngle,      &Scales,     &SheetSize, &KindWidths, &KindHeights,
    &KindSpacings,  &KindColours,    &RgbTable,   &GroupName, &LayerName,  &PickedPoint,
    &PaperUnits,    &Area,           &LayerGroup, &Layer,     &Colour,     &LineType,
    &Width,         &Font,           &TextKind,   &TextStyle, &AttrFlag,   &PointColour,
    &PolylineStart, &DimensionStart, &GroupEnd,   &PointLink, &Circle,     &Point,
    &Block,         &Solid,          &SolidC,     &SolidD,    &SolidO,     &SolidG,
    &kTexts[0],     &kTexts[1],      &kTexts[2],  &kTexts[3], &kTexts[4],  &kTexts[5],
    &kTexts[6],     &kTexts[7],      &kTexts[8],  &kTexts[9], &Comment,    &EmptyAnswer,
};

// Every shape is spelled in the operand letters of Keyword.h.
inline constexpr bool KnownShape(std::string_view shape) {
    for (const char c : shape) {
        if (c != kRealOp && c != kWholeOp && c != kTextOp && c != kMarkerCodeOp &&
            c != kSolidCCodeOp && c != kSolidDCodeOp && c != kSolidColourOp) {
            return false;
        }
    }
    return true;
}
static_assert([] {
    for (const Keyword* k : kAll) {
        if (k->AnyShape([](std::string_view shape) { return !KnownShape(shape); }) ||
            !KnownShape(k->ValueShape())) {
            return false;
        }
    }
    return KnownShape(kSegmentShape);
}());

// The status a picked point's line carries after its number: "hp3ln" is
// point 3 on a line. A later suffix found in the token wins.
inline constexpr std::string_view kPointStatusSuffixes[] = {"-", "ln", "ci", "ch"};

// The five attribute flag lines, "z1" to "z5", as the writer appends them.
struct AttrFlagLines {
    char text[kAttrFlags][2];
    constexpr std::string_view operator[](int flag) const { return {text[flag - 1], 2}; }
};
inline constexpr AttrFlagLines MakeAttrFlagLines() {
    static_assert(kAttrFlags <= 9, "a flag is one digit");
    AttrFlagLines lines{};
    for (int k = 0; k < kAttrFlags; ++k) {
        lines.text[k][0] = AttrFlag.Text()[0];
        lines.text[k][1] = static_cast<char>('1' + k);
    }
    return lines;
}
inline constexpr AttrFlagLines kAttrFlagLines = MakeAttrFlagLines();

}  // namespace kw

// The keyword of a text record's `no`; anything out of range writes as "ch".
inline Keyword TextKeyword(Integer no) {
    return no >= 1 && no < kw::kTextCount ? kw::kTexts[no] : kw::kTexts[0];
}

}  // namespace tarvik
