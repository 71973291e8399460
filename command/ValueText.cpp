// The dimension value: its text kind, the text of prefix, number, unit and
// suffix, and where it starts and which way it reads along the dimension line.
#include <cmath>

#include "ArcLeader.h"
#include "AttributeRules.h"
#include "StableTrig.h"

namespace tarvik {

namespace {

// Just above 90 degrees: a vertical dimension line's computed direction lands
// a hair either side of 90, and it must still read upward.
constexpr double kUprightLimit = 90.0000000001;
constexpr double kDirectionLength = 10.0;

TextKindChoice PickTextKind(const TJGdata& jg, int entry) {
    if (IsHostTextKind(entry)) return HostTextKind(jg.Mojisyu, entry);
    if (jg.CurMjs == 0) return {0, jg.CurMjsW, jg.CurMjsH, jg.CurMjsD, jg.CurMjsC};
    return HostTextKind(jg.Mojisyu, IsHostTextKind(jg.CurMjs) ? jg.CurMjs : 1);
}

std::u16string VisibleOrEmpty(const std::u16string& s) {
    return IsBlankText(s) ? std::u16string() : s;
}

}  // namespace

ValueText MakeValueText(const TJGdata& jg, Point e1, Point e2, double scale, double scaledDistance,
                        const ArcLeaderOptions& o, const NumberFormat& format) {
    const TextKindChoice style = PickTextKind(jg, o.textKindEntry);

    double v = PointDistance(e1.x, e1.y, e2.x, e2.y);
    if (o.metres) v /= 1000.0;
    v = RoundDigits(o.decimals, 2, v);
    const std::u16string number = o.grouping ? FormatGroupedDigits(o.decimals, v, format)
                                             : FormatFixedDigits(o.decimals, v, format);

    ValueText t;
    t.kind = style.mjs;
    t.width = style.mw, t.height = style.mh, t.spacing = style.md;
    t.colour = style.col;
    t.text = VisibleOrEmpty(o.prefix);
    t.numberAt = t.text.size();
    t.text += number;
    if (o.appendUnit) t.text += o.unitMillimetres ? kUnitMillimetres : kUnitMetres;
    t.numberSize = t.text.size() - t.numberAt;
    t.text += VisibleOrEmpty(o.suffix);

    const double len = TextLengthUnits(t.text, style.mw, style.md);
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
