// Plane geometry in degrees and the tolerances the drawing relies on.
#pragma once

#include <cstdint>

namespace tarvik {

// Constants that other parts of the program rely on exactly.
namespace myfunc {
// pi written to 14 decimals, not the full pi: angles in degrees come out a
// hair large, and callers compare them with tolerances.
inline constexpr double kDegree = 3.14159265358979 / 180.0;
inline constexpr double kFullTurn = 6.28318530717958;
inline constexpr double kZeroVector = 1e-14;
// Lengths and coordinates that differ by no more than this are the same: two
// points coincide, a radius or a measured distance counts as zero.
inline constexpr double kLengthTolerance = 1e-10;
inline constexpr double kPi = 3.14159265358979323846;
// pi / 180 at full precision, for the construction's own conversions.
inline constexpr double kPiOver180 = kPi / 180.0;
}  // namespace myfunc

// --- Plane geometry ---------------------------------------------------------

void RotatePoint(double& outX, double& outY, double px, double py, double cx, double cy,
                 double angle);
double LineAngleRad(double dx, double dy);
double LineAngleDeg(double dx, double dy);
double PointDistance(double x1, double y1, double x2, double y2);
bool NearlyEqual(double a, double b);

}  // namespace tarvik
