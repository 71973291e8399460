// The host's end markers: for each marker code, the symbol a list shows for
// it and how far it reaches along the line it ends, in paper millimetres at
// a marker scale of 1. The dialog's lists, the construction's flip rule and
// the drawn shapes all take them from here.
#pragma once

#include <array>
#include <string_view>

namespace tarvik {

// The codes a marker line may carry; any other becomes kDefaultMarkerCode.
// Codes below 1 are point-like and have no entry in the table.
inline constexpr int kMinMarkerCode = -7;
inline constexpr int kMaxMarkerCode = 11;
inline constexpr int kDefaultMarkerCode = -3;

inline constexpr bool IsMarkerCode(int code) {
    return code >= kMinMarkerCode && code <= kMaxMarkerCode;
}
inline constexpr bool IsListedMarker(int code) { return code >= 1 && code <= kMaxMarkerCode; }

struct MarkerKind {
    std::u16string_view symbol;
    double size;  // along the line, paper millimetres at a marker scale of 1
};

// √2, correctly rounded: the wave and the slash reach as far as a small
// square's diagonal.
inline constexpr double kSqrt2 = 1.4142135623730951;

// The list's entry 0: no host marker but the line arrow.
inline constexpr int kLineArrow = 0;

// Entry 0 is the line arrow, which the command draws itself from two
// strokes; its size follows their length and angle, so it has none here.
// Entries 1 and 11 show the same symbol and still stand for their codes.
inline constexpr std::array<MarkerKind, kMaxMarkerCode + 1> kMarkerKinds = {{
    {u"線矢印", 0},
    {u"△", 7.5},
    {u"□", 1.25},
    {u"Ｏ", 1.25},
    {u"○", 1.25},
    {u"■", 1.25},
    {u"▲", 7.5},
    {u"●", 1.25},
    {u"～", 1.25 * kSqrt2},
    {u"＞", 7.5},
    {u"／", 1.25 * kSqrt2},
    {u"△", 7.5},
}};

// A point-like marker (a code below 1) is drawn this size.
inline constexpr double kPointMarkerSize = 2.5;

// How far a marker of `code` reaches at a marker scale of 1.
inline constexpr double MarkerSize(int code) {
    return IsListedMarker(code) ? kMarkerKinds[static_cast<size_t>(code)].size : kPointMarkerSize;
}

}  // namespace tarvik
