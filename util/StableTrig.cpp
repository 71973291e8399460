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
    const long double p2 = n * kHalfPi2;                               // exact
    const long double hi = t - p2;
    const long double lo = ((t - hi) - p2) - n * kHalfPi3;
    return FastTwoSum(hi, lo);
}

// The tail of a Taylor series in r: sin r - r (first divisor 2 x 3) or
// cos r - 1 (first divisor 1 x 2), for |r| up to a little beyond pi/4,
// evaluated in long double.
long double SeriesTail(long double r, int first) {
    constexpr int kTerms = 13;
    const long double r2 = r * r;
    long double terms[kTerms];
    long double coefficient = 1;
    for (int k = 0; k < kTerms; ++k) {
        const int a = first + 2 * k;
        coefficient /= static_cast<long double>(a * (a + 1));
        terms[k] = k % 2 ? coefficient : -coefficient;
    }
    long double sum = 0;
    for (int k = kTerms - 1; k >= 0; --k) sum = sum * r2 + terms[k];
    return first == 2 ? sum * r2 * r : sum * r2;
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
    const long double tail = SeriesTail(r.hi, 2);
    return FastTwoSum(r.hi, r.lo + tail);
}

Pair CosOf(Pair r) {
    const long double tail = SeriesTail(r.hi, 1) - r.hi * r.lo;
    return FastTwoSum(1.0L, tail);
}

Pair Negate(Pair p) { return {-p.hi, -p.lo}; }

[[gnu::noinline]] double Evaluate(double x, bool cosine) {
    int q = 0;
    const Pair r = Reduce(x, q);
    if (cosine) q = (q + 1) & 3;  // cos x = sin(x + pi/2)
    switch (q) {
        case 0:
            return RoundPair(SinOf(r));
        case 1:
            return RoundPair(CosOf(r));
        case 2:
            return RoundPair(Negate(SinOf(r)));
        default:
            return RoundPair(Negate(CosOf(r)));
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
