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
    // Where in `text` the number stands, with its unit: the part no
    // display of the text may cut.
    size_t numberAt = 0, numberSize = 0;
    Point start, direction;
};

// `scaledDistance` is the text distance already multiplied by the scale.
ValueText MakeValueText(const TJGdata& jg, Point e1, Point e2, double scale, double scaledDistance,
                        const ArcLeaderOptions& options, const NumberFormat& format);

struct ArcLeaderSegment {
    Point from, to;
};

// An end marker: a host marker's code (1 to 11), or 0 for the line arrow
// with its two strokes from the tip.
struct ArcLeaderMarker {
    Point tip;
    double angle = 0;
    int entry = 0;
    Point strokeEnds[2];
};

// The whole figure in drawing units, before anything is written: the two
// leaders (arcs about one centre from `start` to `end` degrees), the
// overshoots, the dimension line from e1 to e2 with its text, the markers.
struct ArcLeaderFigure {
    Point centre;
    double r1 = 0, r2 = 0, start = 0, end = 0;
    ArcLeaderSegment overshoots[2];
    int overshootCount = 0;
    Point e1, e2;
    ValueText text;
    ArcLeaderMarker marker1, marker2;
    double markerScale = 1;
};

ArcLeaderFigure MakeArcLeader(const TJGdata& jg, const ArcLeaderOptions& options,
                              const NumberFormat& format);
// Whether every number of the figure is finite: points far apart (or a
// huge scale) can overflow, and such a figure is not drawn.
bool IsDrawable(const ArcLeaderFigure& figure);
// Writes the figure into jg's output buffer (attributes, leaders,
// overshoots, dimension with its text, markers, the host's text kind again).
void WriteArcLeader(TJGdata& jg, const ArcLeaderFigure& figure);
// Both at once.
void BuildArcLeader(TJGdata& jg, const ArcLeaderOptions& options, const NumberFormat& format);

}  // namespace tarvik
