// The dimension value: its text kind, the text of prefix, number, unit and
// suffix, and where it starts and which way it reads along the dimension line.
#include <cmath>

#include "ArcLeader.h"
#include "StableTrig.h"

namespace tarvik {

namespace {

// Just above 90 degrees: a vertical dimension line's computed direction lands
// a hair either side of 90, and it must still read upward.
constexpr double kUprightLimit = 90.0000000001;
constexpr double kDirectionLength = 10.0;

struct TextStyle {
    Integer kind;
    double width, height, spacing;
    Integer colour;
};

TextStyle PickTextKind(const TJGdata& jg, int entry) {
    if (entry >= 1 && entry <= 10) {
        const TJwwMojisyu& m = jg.Mojisyu[entry];
        return {entry, m.mw, m.mh, m.md, m.mc};
    }
    if (jg.CurMjs == 0) return {0, jg.CurMjsW, jg.CurMjsH, jg.CurMjsD, jg.CurMjsC};
    const Integer k = jg.CurMjs < 1 || jg.CurMjs > 10 ? 1 : jg.CurMjs;
    const TJwwMojisyu& m = jg.Mojisyu[k];
    return {k, m.mw, m.mh, m.md, m.mc};
}

std::u16string VisibleOrEmpty(const std::u16string& s) {
    return IsBlankText(s) ? std::u16string() : s;
}

}  // namespace

ValueText MakeValueText(const TJGdata& jg, Point e1, Point e2, double scale, double scaledDistance,
                        const ArcLeaderOptions& o, const NumberFormat& format) {
    const TextStyle style = PickTextKind(jg, o.textKindEntry);

    double v = PointDistance(e1.x, e1.y, e2.x, e2.y);
    if (o.metres) v /= 1000.0;
    v = RoundDigits(o.decimals, 2, v);
    const std::u16string number = o.grouping ? FormatGroupedDigits(o.decimals, v, format)
                                             : FormatFixedDigits(o.decimals, v, format);

    ValueText t;
    t.kind = style.kind;
    t.width = style.width, t.height = style.height, t.spacing = style.spacing;
    t.colour = style.colour;
    t.text = VisibleOrEmpty(o.prefix) + number;
    if (o.appendUnit) t.text += o.unitMillimetres ? kUnitMillimetres : kUnitMetres;
    t.text += VisibleOrEmpty(o.suffix);

    const double len = TextLengthUnits(t.text, style.width, style.spacing);
    double theta = LineAngleDeg(e2.x - e1.x, e2.y - e1.y);
    if (theta >= 180) theta -= 180;
    if (theta > kUprightLimit) theta += 180;

    double ox = 0, oy = 0;
    RotatePoint(ox, oy, -len * scale / 2, scaledDistance, 0, 0, theta);
    t.start = {(e1.x + e2.x) / 2 + ox, (e1.y + e2.y) / 2 + oy};
    const double rad = theta * myfunc::kPiOver180;
    t.direction = {kDirectionLength * StableCos(rad), kDirectionLength * StableSin(rad)};
    return t;
}

}  // namespace tarvik
