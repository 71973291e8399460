#include "PlaneGeometry.h"

#include <cmath>

#include "StableTrig.h"

namespace tarvik {

void RotatePoint(double& outX, double& outY, double px, double py, double cx, double cy,
                 double angle) {
    const double g = angle * myfunc::kDegree;
    const double c = StableCos(g), s = StableSin(g);
    const double dx = px - cx, dy = py - cy;
    outX = cx + c * dx - s * dy;
    outY = cy + s * dx + c * dy;
}

double LineAngleRad(double dx, double dy) {
    if (std::fabs(dx) < myfunc::kZeroVector && std::fabs(dy) < myfunc::kZeroVector) return 0.0;
    double a = std::atan2(dy, dx);
    if (NearlyEqual(a, 0.0)) return 0.0;
    if (a < 0) a += myfunc::kFullTurn;
    return a;
}

double LineAngleDeg(double dx, double dy) { return LineAngleRad(dx, dy) / myfunc::kDegree; }

double PointDistance(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1, dy = y2 - y1;
    const double d = std::sqrt(dx * dx + dy * dy);
    // The squares overflow from about 1e154 on; hypot scales them, at a
    // cost, and keeps every distance that is itself finite. Below that the
    // plain form stands, to the last bit, as it always has.
    return std::isinf(d) ? std::hypot(dx, dy) : d;
}

bool NearlyEqual(double a, double b) { return std::fabs(a - b) <= myfunc::kLengthTolerance; }

}  // namespace tarvik
