// The decimal digits of a double, correctly rounded to a number of significant
// digits (ties to even, as the exact value falls): the exchange file's 15-digit
// number format and the value text's rounding are built on them.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "WordTricks.h"

namespace tarvik {

// 10^0 to 10^19, every power of ten below 2^64.
inline constexpr uint64_t kPowersOfTen[] = {1ull,
                                            10ull,
                                            100ull,
                                            1000ull,
                                            10000ull,
                                            100000ull,
                                            1000000ull,
                                            10000000ull,
                                            100000000ull,
                                            1000000000ull,
                                            10000000000ull,
                                            100000000000ull,
                                            1000000000000ull,
                                            10000000000000ull,
                                            100000000000000ull,
                                            1000000000000000ull,
                                            10000000000000000ull,
                                            100000000000000000ull,
                                            1000000000000000000ull,
                                            10000000000000000000ull};

// Powers of ten that a double holds exactly.
inline constexpr double kExactPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// value = 0.d1 d2 d3 ... x 10^(exponent + 1), digits as characters '0'-'9'.
struct DecimalDigits {
    bool negative = false;
    int exponent = 0;
    int count = 0;
    std::array<char, 24> digits{};
};

// Exact for every double (through std::to_chars), and slow.
DecimalDigits ToDecimalDigits(double v, int significant);

// The 15 significant digits computed directly from the double's bits with
// exact integer arithmetic, for finite normal values from 1e-5 to below
// 1e15; false (and `out` unspecified) where it cannot prove its result.
bool FastFifteenDigits(double v, DecimalDigits& out);
// The same as one integer of 15 digits: |v| = digits x 10^(exponent - 14).
bool FastFifteen(double v, bool& negative, uint64_t& digits, int& exponent);
// The same, cheaper, for a value that is the double nearest to a decimal of
// at most 15 significant digits, as every number read from such a text is:
// the digits found with one multiply and proved with one division. False
// for any other value, which then takes FastFifteen.
bool NearestFifteen(double v, bool& negative, uint64_t& digits, int& exponent);

// "00000000" as the bytes of a word.
inline constexpr uint64_t kZeroDigits = 0x3030303030303030ull;

// The scalar twin of EightDigits: a digit a step, from the last.
inline uint64_t EightDigitsBytes(uint32_t v) {
    uint64_t w = 0;
    for (int k = kWordBytes - 1; k >= 0; --k, v /= 10) w |= uint64_t{'0' + v % 10} << (8 * k);
    return w;
}

// The eight digits of v < 10^8, leading zeros included, as the bytes of a
// word in the order they are written (the first in the lowest byte): v is
// split in halves, quarters and digits within the word, a multiply a step.
inline uint64_t EightDigits(uint32_t v) {
    if (!kWordTricks) return EightDigitsBytes(v);
    // Four digits in each half (x / 100 is x * 10486 >> 20 below 10^4)...
    uint64_t w = v / 10000 | static_cast<uint64_t>(v % 10000) << 32;
    const uint64_t hundreds = (w * 10486 >> 20) & 0x0000007F0000007Full;
    // ...two in each quarter (x / 10 is x * 103 >> 10 below 100)...
    w = hundreds | (w - hundreds * 100) << 16;
    const uint64_t tens = (w * 103 >> 10) & 0x000F000F000F000Full;
    // ...one in each byte.
    w = tens | (w - tens * 10) << 8;
    return w + kZeroDigits;
}

// The 15 digits of 10^14 <= n < 10^15 at `out`.
void WriteFifteenDigits(uint64_t n, char* out);

// ToDecimalDigits(v, 15), fast where FastFifteenDigits can prove it.
inline DecimalDigits FifteenDigits(double v) {
    DecimalDigits d;
    return FastFifteenDigits(v, d) ? d : ToDecimalDigits(v, 15);
}

}  // namespace tarvik
