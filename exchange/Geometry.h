// The degeneracy rules shared by the entity commands (writing) and the
// collectors (storing): one helper per idea, all with the one length tolerance.
// A shape with a number that is not finite is no shape: the host would draw
// it at a place of its own choosing, so it is never written nor stored.
#pragma once

#include <cmath>
#include <string>
#include <string_view>

#include "HostRules.h"
#include "MyFunc.h"

namespace tarvik {

// Two points coincide when both differences are strictly below the tolerance.
inline bool PointsCoincide(double x1, double y1, double x2, double y2) {
    return std::fabs(x2 - x1) < myfunc::kLengthTolerance &&
           std::fabs(y2 - y1) < myfunc::kLengthTolerance;
}
// A value (flatness, scale) counts as zero at or below the tolerance.
inline bool IsZero(double v) { return std::fabs(v) <= myfunc::kLengthTolerance; }
// Negative radii count as zero too.
inline bool RadiusIsZero(double r) { return r <= myfunc::kLengthTolerance; }
inline bool VectorIsZero(double x, double y) { return IsZero(x) && IsZero(y); }

template <typename... Values>
bool AllFinite(Values... v) {
    return (std::isfinite(v) && ...);
}

// The shapes both sides check alike.
inline bool SegmentOk(double x1, double y1, double x2, double y2) {
    return AllFinite(x1, y1, x2, y2) && !PointsCoincide(x1, y1, x2, y2);
}
inline bool TriangleOk(double x1, double y1, double x2, double y2, double x3, double y3) {
    return AllFinite(x1, y1, x2, y2, x3, y3) && !PointsCoincide(x1, y1, x2, y2) &&
           !PointsCoincide(x2, y2, x3, y3) && !PointsCoincide(x3, y3, x1, y1);
}
inline bool CircleOk(double x, double y, double r) {
    return AllFinite(x, y, r) && !RadiusIsZero(r);
}
// An arc's flatness: the writer drops an arc flattened to nothing, the
// collection keeps it as a round one.
inline constexpr double kRoundArcFlatness = 1.0;
inline bool ArcFlatnessOk(double h) { return !IsZero(h); }
inline double StoredArcFlatness(double h) { return ArcFlatnessOk(h) ? h : kRoundArcFlatness; }
// A text needs a direction and something to show.
inline bool TextOk(double x1, double y1, double x2, double y2, std::u16string_view text) {
    return AllFinite(x1, y1, x2, y2) && !VectorIsZero(x2, y2) && !IsBlankText(text);
}
// A dimension needs a line and a text direction (its text may be blank:
// the length is written then).
inline bool DimensionOk(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                        double tx2, double ty2) {
    return SegmentOk(lx1, ly1, lx2, ly2) && AllFinite(tx1, ty1, tx2, ty2) &&
           !VectorIsZero(tx2, ty2);
}

inline Integer NormalMarkCode(Integer cod) { return IsMarkerCode(cod) ? cod : kDefaultMarkerCode; }
inline double NormalMarkScale(double bai) { return IsZero(bai) ? 1.0 : bai; }

// The codes the two coded circular solids take ("sc" and "se").
inline constexpr Integer kSolidCCodes[] = {0, 5, 100, -1};
inline constexpr Integer kSolidDCodes[] = {0, 100};
template <size_t N>
inline constexpr bool AmongCodes(const Integer (&codes)[N], Integer cod) {
    for (const Integer c : codes) {
        if (c == cod) return true;
    }
    return false;
}
inline bool SolidCCodeOk(Integer cod) { return AmongCodes(kSolidCCodes, cod); }
inline bool SolidDCodeOk(Integer cod) { return AmongCodes(kSolidDCodes, cod); }
// A circular solid: a centre, a real radius and a flatness.
inline bool CircularSolidOk(double x, double y, double r, double h, double ka, double sa,
                            double da) {
    return CircleOk(x, y, r) && AllFinite(h, ka, sa, da) && ArcFlatnessOk(h);
}
// A ring, beyond a circular solid, needs a real inner radius smaller than
// the outer one.
inline bool RingOk(double r, double ri) {
    return std::isfinite(ri) && !RadiusIsZero(ri) && ri < r - myfunc::kLengthTolerance;
}

// The text of a dimension without its own: the length rounded half up to a
// multiple of the tolerance, in the exchange file's number format. A length
// so long that its count of tolerances passes the doubles is far coarser
// than the tolerance already, and is written as it is.
inline std::u16string LengthText(double length) {
    const double tolerances = length / myfunc::kLengthTolerance;
    if (!std::isfinite(tolerances)) return FloatToText(length);
    return FloatToText(std::trunc(tolerances + 0.5) * myfunc::kLengthTolerance);
}

// How a quadrilateral solid reduces when corners coincide; the first rule that
// applies wins. TriABC names the three corners that remain.
enum class QuadReduction { Keep, Drop, Tri134, Tri123, Tri124 };

inline QuadReduction ReduceQuad(double x1, double y1, double x2, double y2, double x3, double y3,
                                double x4, double y4) {
    if (PointsCoincide(x1, y1, x2, y2)) return QuadReduction::Tri134;
    if (PointsCoincide(x1, y1, x3, y3)) return QuadReduction::Drop;
    if (PointsCoincide(x1, y1, x4, y4)) return QuadReduction::Tri123;
    if (PointsCoincide(x2, y2, x3, y3)) return QuadReduction::Tri124;
    if (PointsCoincide(x2, y2, x4, y4)) return QuadReduction::Drop;
    if (PointsCoincide(x3, y3, x4, y4)) return QuadReduction::Tri123;
    return QuadReduction::Keep;
}

// Hands a quadrilateral to `four` when it keeps its corners, to `three`
// with the three corners that remain when it reduces to a triangle, and to
// neither when it is dropped.
template <typename Three, typename Four>
void WithReducedQuad(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                     double y4, Three&& three, Four&& four) {
    switch (ReduceQuad(x1, y1, x2, y2, x3, y3, x4, y4)) {
        case QuadReduction::Drop:
            return;
        case QuadReduction::Tri134:
            return three(x1, y1, x3, y3, x4, y4);
        case QuadReduction::Tri123:
            return three(x1, y1, x2, y2, x3, y3);
        case QuadReduction::Tri124:
            return three(x1, y1, x2, y2, x4, y4);
        case QuadReduction::Keep:
            return four();
    }
}

}  // namespace tarvik
