#include "DecimalDigits.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Wide128.h"

namespace tarvik {

namespace {

DecimalDigits ParseScientific(const char* first, const char* last) {
    DecimalDigits d;
    const char* p = first;
    if (*p == '-') d.negative = true, ++p;
    for (; p < last && *p != 'e'; ++p) {
        if (*p != '.' && d.count < static_cast<int>(d.digits.size())) d.digits[d.count++] = *p;
    }
    int exponent = 0;
    if (p < last) std::from_chars(p + 1 + (p[1] == '+'), last, exponent);
    d.exponent = exponent;
    return d;
}

constexpr int kMaxScale = 19;  // 10^19 is the largest power of ten below 2^64
constexpr uint64_t kLow15 = kPowersOfTen[14], kHigh15 = kPowersOfTen[15];
// The decimal exponents of the direct way, and their powers as doubles (the
// negative ones rounded, which the exact check after them allows for).
constexpr int kMinExponent = -5, kMaxExponent = 14;
constexpr double kPow10Double[] = {1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,  1e3,  1e4, 1e5,
                                   1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// round(m x 2^-shift x 10^scale), ties to even, exactly: m < 2^53 and
// 10^scale < 2^64 keep the product below 2^117.
uint64_t RoundedScaled(uint64_t m, int shift, int scale) {
    const Uint128 p = WideProduct(m, kPowersOfTen[scale]);
    const Uint128 q = p >> shift;
    const Uint128 rest = p - (q << shift);
    const Uint128 half = static_cast<Uint128>(1) << (shift - 1);
    return static_cast<uint64_t>(q + (rest > half || (rest == half && (q & 1))));
}

// A finite normal double's bits and biased binary exponent; false for zero,
// subnormals and values that are not finite, which the direct ways leave.
bool NormalBits(double v, uint64_t& bits, int& biased) {
    std::memcpy(&bits, &v, sizeof bits);
    biased = static_cast<int>((bits >> 52) & 0x7FF);
    return biased != 0 && biased != 0x7FF;
}

// floor(log10 |v|) from the binary exponent, then one comparison where the
// table of powers reaches: exact, or near a power of ten one off.
int DecimalExponent(int biased, double magnitude) {
    int e = ((biased - 1023) * 78913) >> 18;  // floor(log10(2) x binary exponent)
    if (e >= kMinExponent - 1 && e < kMaxExponent) {
        e += magnitude >= kPow10Double[e + 1 - kMinExponent];
    }
    return e;
}

}  // namespace

DecimalDigits ToDecimalDigits(double v, int significant) {
    char buf[48];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, significant - 1);
    return ParseScientific(buf, res.ptr);
}

bool FastFifteen(double v, bool& negative, uint64_t& digits, int& exponent) {
    uint64_t bits;
    int biased;
    if (!NormalBits(v, bits, biased)) return false;
    const uint64_t m = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
    const int shift = 1075 - biased;  // |v| = m x 2^-shift
    // Should the decimal exponent be off, the exact result corrects it.
    exponent = DecimalExponent(biased, std::abs(v));
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int scale = 14 - exponent;
        if (scale < 0 || scale > kMaxScale || shift < 1 || shift > 127) return false;
        const uint64_t n = RoundedScaled(m, shift, scale);
        if (n >= kHigh15) {
            ++exponent;
        } else if (n < kLow15) {
            --exponent;
        } else {
            negative = (bits >> 63) != 0;
            digits = n;
            return true;
        }
    }
    return false;
}

bool NearestFifteen(double v, bool& negative, uint64_t& digits, int& exponent) {
    // If |v| is the double nearest to m / 10^d with m < 10^15, then m / 10^d
    // is a point of the 15-digit grid of v's decade (or of a coarser one)
    // less than half a unit of v away, and half a unit of a double is less
    // than half a step of that grid: m / 10^d is v's 15-digit rounding.
    uint64_t bits;
    int biased;
    if (!NormalBits(v, bits, biased)) return false;
    const double magnitude = std::abs(v);
    // Should the decimal exponent be one too high, m has fewer digits and is
    // scaled up below; one too low gives a 16-digit m, which is refused.
    int e = DecimalExponent(biased, magnitude);
    if (e < kMinExponent || e > kMaxExponent) return false;
    const int scale = 14 - e;  // 0 to 19: 10^scale is exact
    const double scaled = magnitude * kExactPow10[scale];
    const auto m = static_cast<uint64_t>(static_cast<int64_t>(scaled + 0.5));
    if (m >= kHigh15 || m == 0 ||
        static_cast<double>(static_cast<int64_t>(m)) / kExactPow10[scale] != magnitude) {
        return false;
    }
    uint64_t n = m;
    while (n < kLow15) n *= 10, --e;  // e was one too high
    negative = (bits >> 63) != 0;
    digits = n;
    exponent = e;
    return true;
}

bool FastFifteenDigits(double v, DecimalDigits& out) {
    uint64_t n = 0;
    if (!FastFifteen(v, out.negative, n, out.exponent)) return false;
    out.count = 15;
    WriteFifteenDigits(n, out.digits.data());
    return true;
}

void WriteFifteenDigits(uint64_t n, char* out) {
    const uint64_t high = EightDigits(static_cast<uint32_t>(n / 100000000)) >> 8;  // seven
    const uint64_t low = EightDigits(static_cast<uint32_t>(n % 100000000));
    std::memcpy(out, &high, 7);
    std::memcpy(out + 7, &low, 8);
}

}  // namespace tarvik
