#include "StableTrig.h"

#include <cmath>

#include "ExtendedPrecision.h"

namespace tarvik {

namespace {

// pi/2 in three parts: 32, 30 and 64 significant bits, so that n * kHalfPi1
// and n * kHalfPi2 are exact for the quadrant numbers used here.
constexpr long double kHalfPi1 = 0x1.921fb544p+0L;
constexpr long double kHalfPi2 = 0x1.0b4611ap-34L;
constexpr long double kHalfPi3 = 0x1.898cc51701b839a2p-64L;
constexpr long double kTwoOverPi = 0x1.45f306dc9c882a52p-1L;
// Beyond this the three-part reduction loses accuracy; no caller comes near.
constexpr double kReductionLimit = 1e9;

// A value as an unevaluated sum hi + lo of two long doubles.
struct Pair {
    long double hi, lo;
};

Pair FastTwoSum(long double a, long double b) {  // |a| >= |b|
    const long double s = a + b;
    return {s, b - (s - a)};
}

// x - n pi/2 to about 128 bits, with its quadrant n mod 4.
Pair Reduce(double x, int& quadrant) {
    const long double n = std::nearbyint(static_cast<long double>(x) * kTwoOverPi);
    quadrant = static_cast<int>(static_cast<long long>(n) & 3);
    const long double t = static_cast<long double>(x) - n * kHalfPi1;  // exact
    const long double p2 = n * kHalfPi2;                                // exact
    const long double hi = t - p2;
    const long double lo = ((t - hi) - p2) - n * kHalfPi3;
    return FastTwoSum(hi, lo);
}

// sin r - r and cos r - 1 for |r| <= pi/4 (a little more is fine), Taylor
// series evaluated in long double.
long double SinTail(long double r) {
    const long double r2 = r * r;
    long double sum = 0;
    long double coefficient = 1;
    long double terms[13];
    for (int k = 1; k <= 13; ++k) {
        coefficient /= static_cast<long double>((2 * k) * (2 * k + 1));
        terms[k - 1] = (k % 2 ? -coefficient : coefficient);
    }
    for (int k = 12; k >= 0; --k) sum = sum * r2 + terms[k];
    return sum * r2 * r;
}

long double CosTail(long double r) {
    const long double r2 = r * r;
    long double sum = 0;
    long double coefficient = 1;
    long double terms[13];
    for (int k = 1; k <= 13; ++k) {
        coefficient /= static_cast<long double>((2 * k - 1) * (2 * k));
        terms[k - 1] = (k % 2 ? -coefficient : coefficient);
    }
    for (int k = 12; k >= 0; --k) sum = sum * r2 + terms[k];
    return sum * r2;
}

// The double nearest to hi + lo.
double RoundPair(Pair v) {
    const double d = static_cast<double>(v.hi);
    const long double rest = (v.hi - d) + v.lo;
    const double up = std::nextafter(d, INFINITY), down = std::nextafter(d, -INFINITY);
    if (rest > (static_cast<long double>(up) - d) / 2) return up;
    if (rest < -(d - static_cast<long double>(down)) / 2) return down;
    return d;
}

Pair SinOf(Pair r) {
    const long double tail = SinTail(r.hi);
    return FastTwoSum(r.hi, r.lo + tail);
}

Pair CosOf(Pair r) {
    const long double tail = CosTail(r.hi) - r.hi * r.lo;
    return FastTwoSum(1.0L, tail);
}

Pair Negate(Pair p) { return {-p.hi, -p.lo}; }

[[gnu::noinline]] double Evaluate(double x, bool cosine) {
    int q = 0;
    const Pair r = Reduce(x, q);
    if (cosine) q = (q + 1) & 3;  // cos x = sin(x + pi/2)
    switch (q) {
        case 0: return RoundPair(SinOf(r));
        case 1: return RoundPair(CosOf(r));
        case 2: return RoundPair(Negate(SinOf(r)));
        default: return RoundPair(Negate(CosOf(r)));
    }
}

}  // namespace

double StableSin(double x) {
    if (!std::isfinite(x) || std::fabs(x) > kReductionLimit) return std::sin(x);
    if (x == 0) return x;
    const ExtendedPrecision precision;
    return Evaluate(x, false);
}

double StableCos(double x) {
    if (!std::isfinite(x) || std::fabs(x) > kReductionLimit) return std::cos(x);
    const ExtendedPrecision precision;
    return Evaluate(x, true);
}

}  // namespace tarvik
