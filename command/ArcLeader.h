// The arc-leader dimension: what the dialog chose, the drawing commands built
// from the three picked points, and the value text with its placement.
#pragma once

#include <string>
#include <string_view>

#include "JwwGaibu.h"
#include "MyFunc.h"

namespace tarvik {

// The unit names: of the value text, of the dialog's two unit buttons and of
// the unit line in the settings file.
inline constexpr std::u16string_view kUnitMillimetres = u"mm";
inline constexpr std::u16string_view kUnitMetres = u"\uFF4D";

// The dialog's values as the construction reads them. Lengths are paper
// millimetres; the construction scales them by the current layer group.
struct ArcLeaderOptions {
    int marker1 = 0, marker2 = 0;  // 0 line arrow, 1 to 11 host marker code
    double markerScale = 1;
    double gap = 2, overshoot = 2;
    double arrowLength = 3, arrowAngle = 15;  // millimetres, degrees
    int textKindEntry = 0;                    // 0 the host's current text kind
    std::u16string prefix = {}, suffix = {};
    double textDistance = 0.5;
    bool grouping = false, appendUnit = false;
    bool metres = false;          // the value in metres (RadioButton2)
    bool unitMillimetres = true;  // the unit name "mm", else "ｍ" (RadioButton1)
    int decimals = 3;
};

struct Point {
    double x = 0, y = 0;
};

// The dimension's value text: its text kind and style, the text, where it
// starts and which way it reads.
struct ValueText {
    Integer kind = 0;
    double width = 0, height = 0, spacing = 0;
    Integer colour = 0;
    std::u16string text;
    Point start, direction;
};

// `scaledDistance` is the text distance already multiplied by the scale.
ValueText MakeValueText(const TJGdata& jg, Point e1, Point e2, double scale, double scaledDistance,
                        const ArcLeaderOptions& options, const NumberFormat& format);

// Writes the whole dimension into jg's output buffer (attributes, leaders,
// overshoots, dimension with its text, markers, the host's text kind again).
void BuildArcLeader(TJGdata& jg, const ArcLeaderOptions& options, const NumberFormat& format);

}  // namespace tarvik
