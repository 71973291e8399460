// The exchange file's number format: a double as text with up to 15
// significant digits (FloatToChars, MyFunc.h), and the writer's lines with
// their numbers put in place.
//
// The ways to the digits, the first that applies wins:
//   1. FewDecimals: a value nearest to m / 10^4 with |m| < 10^14, as drawings
//      mostly hold: written straight from m.
//   2. NearestFifteen (DecimalDigits): a value nearest to a decimal of at
//      most 15 significant digits, as every number read from a file is: the
//      digits from one multiply, proved by one division.
//   3. FastFifteen (DecimalDigits): any value from 1e-5 to below 1e15, the
//      digits rounded exactly in 128-bit integers.
//   4. ExactFloatToChars: every other value, through std::to_chars; the
//      reference the others are tested against.
#include "FloatFormat.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "DecimalDigits.h"
#include "MyFunc.h"
#include "WordScan.h"

namespace tarvik {

namespace {

// The digits are laid out with copies of a fixed 16 bytes, which the compiler
// makes two moves, and the length advanced by what counts: the digits are
// held with room and '0' after them, and the output is scratch up to the
// farthest such copy.
constexpr size_t kCopy = 16;
constexpr size_t kDigitsRoom = 32;  // 15 digits, a copy's reach past them, '0'

// How far each layout reaches into the output, copies included.
constexpr size_t kSign = 1;
// Fixed with decimals: at most 14 integer digits (15 leave none after the
// point), the point, a copy of the decimals.
constexpr size_t kFixedReach = kSign + 14 + 1 + kCopy;
// Small fixed: "0.000" (at most four zeros in all), a copy of the digits.
constexpr size_t kSmallReach = kSign + 5 + kCopy;
// Scientific: a digit, the point, a copy of the rest, or the fourteen other
// digits with "E-" and three exponent digits.
constexpr size_t kScientificReach = kSign + 2 + std::max(kCopy, size_t{14 + 2 + 3});
// Few decimals: a copy of the integer digits, then at most ten of them, the
// point and four decimals.
constexpr size_t kFewDecimalsReach = kSign + std::max(kCopy, size_t{10 + 1 + 4});
static_assert(std::max({kFixedReach, kSmallReach, kScientificReach, kFewDecimalsReach}) <=
                  kFloatCharsRoom,
              "the formatter's scratch fits the room it is given");

// The general format from the significant digits (trailing zeros removed, and
// '0' from there to kDigitsRoom) and the decimal exponent of the first.
size_t LayOutGeneral(bool negative, const char* digits, int count, int e, char* out) {
    char* p = out;
    *p = '-';
    p += negative;
    if (e >= 0 && e < 15) {
        std::memcpy(p, digits, kCopy);  // the integer part, with its zeros
        p += e + 1;
        if (count > e + 1) {
            *p++ = '.';
            std::memcpy(p, digits + e + 1, kCopy);
            p += count - e - 1;
        }
    } else if (e < 0 && e >= -4) {
        std::memcpy(p, "0.000", 5);
        p += 1 - e;
        std::memcpy(p, digits, kCopy);
        p += count;
    } else {
        *p++ = digits[0];
        if (count > 1) {
            *p++ = '.';
            std::memcpy(p, digits + 1, kCopy);
            p += count - 1;
        }
        *p++ = 'E';
        if (e < 0) *p++ = '-';
        p = std::to_chars(p, p + 8, e < 0 ? -e : e).ptr;
    }
    return static_cast<size_t>(p - out);
}

// The number of decimal digits of n, at least one, without a branch: n | 1
// has as many as n, and one for 0.
int DigitCount(uint64_t n) {
    n |= 1;
    const int bits = 64 - std::countl_zero(n);
    const int guess = bits * 1233 >> 12;  // floor(log10(2) x bits)
    return guess + (n >= kPowersOfTen[guess]);
}

// The scalar twin of SignificantCount.
int SignificantCountBytes(const char* digits) {
    int count = 15;
    while (count > 1 && digits[count - 1] == '0') --count;
    return count;
}

// The digits of 15 (the first not '0') without the trailing zeros, told from
// words of them: the last digit is the highest byte of a word.
int SignificantCount(const char* digits) {
    if (!kWordTricks) return SignificantCountBytes(digits);
    if (const uint64_t tail = LoadWord(digits + 7) ^ kZeroDigits) {
        return 15 - std::countl_zero(tail) / 8;
    }
    return 8 - std::countl_zero(LoadWord(digits) ^ kZeroDigits) / 8;
}

// A value with at most four decimals, as drawings mostly hold: when v is the
// double nearest to m / 10^4 for an integer m of at most 15 digits, those
// digits are its 15-digit rounding, and v is written straight from m.
constexpr double kFewDecimalsScale = 1e4;
constexpr int64_t kFewDecimalsLimit = 100000000000000;  // 10^14: 15 digits with the sign's room

size_t FewDecimals(double v, char* out) {
    // Its scalar twin is the general way, which writes the same: the digits
    // below are placed and trimmed as words.
    if (!kWordTricks) return 0;
    const double scaled = v * kFewDecimalsScale;
    if (!(scaled > -1e14 && scaled < 1e14)) return 0;
    // Any integer near enough serves: the check below decides.
    // Rounded without a branch on the sign, which drawings mix at random.
    const auto m = static_cast<int64_t>(scaled + std::copysign(0.5, scaled));
    if (m == 0 || static_cast<double>(m) / kFewDecimalsScale != v || m >= kFewDecimalsLimit ||
        m <= -kFewDecimalsLimit) {
        return 0;
    }
    // All fourteen places of |m| < 10^14 at fixed places, in a fixed number
    // of steps: ten before the point, four after it; then the leading and
    // trailing zeros are left out by where the copies start and end.
    const uint64_t u = static_cast<uint64_t>(m < 0 ? -m : m);
    char* p = out;
    *p = '-';
    p += m < 0;
    constexpr uint64_t kEightPlaces = 100000000;
    uint64_t low;  // the last four places before the point, then the four after it
    if (u < kEightPlaces) {
        // As most such values: the integer part's digits are those of the
        // first four places from the first that is not '0' (the last one at
        // least), told from the word itself.
        low = EightDigits(static_cast<uint32_t>(u));
        const auto integer = static_cast<uint32_t>(low ^ kZeroDigits);  // 0 for '0'
        const int zeros = integer ? std::countr_zero(integer) / 8 : 3;
        const uint64_t digits = low >> (8 * zeros);
        std::memcpy(p, &digits, sizeof digits);  // the rest is overwritten or left
        p += 4 - zeros;
    } else {
        const uint64_t high = EightDigits(static_cast<uint32_t>(u / kEightPlaces)) >> 16;  // six
        low = EightDigits(static_cast<uint32_t>(u % kEightPlaces));
        char digits[kDigitsRoom];
        std::memcpy(digits, &high, 6);
        std::memcpy(digits + 6, &low, 8);
        std::memset(digits + 14, '0', kDigitsRoom - 14);  // what the copy takes beyond them
        const int whole = DigitCount(u / 10000);
        std::memcpy(p, digits + 10 - whole, kCopy);
        p += whole;
    }
    const auto decimals = static_cast<uint32_t>(low >> 32);
    if (const auto fraction = static_cast<uint32_t>((low ^ kZeroDigits) >> 32)) {  // 0 for '0'
        *p = '.';
        std::memcpy(p + 1, &decimals, 4);
        p += 1 + 4 - std::countl_zero(fraction) / 8;  // the last place first: little-endian
    }
    return static_cast<size_t>(p - out);
}

}  // namespace

size_t FloatToChars(double v, char* out) {
    if (v == 0 || !std::isfinite(v)) {
        *out = '0';
        return 1;
    }
    if (const size_t n = FewDecimals(v, out)) return n;
    bool negative = false;
    uint64_t n = 0;
    int e = 0;
    if (NearestFifteen(v, negative, n, e) || FastFifteen(v, negative, n, e)) {
        char digits[kDigitsRoom];
        WriteFifteenDigits(n, digits);
        std::memset(digits + 15, '0', kDigitsRoom - 15);
        return LayOutGeneral(negative, digits, SignificantCount(digits), e, out);
    }
    return ExactFloatToChars(v, out);
}

size_t WriteLine(std::string_view text, std::span<const PlacedNumber> numbers, char* out) {
    // Between numbers stands mostly one space: too little to call memcpy for.
    const auto copy = [&text](size_t from, size_t to, char* at) {
        const size_t n = to - from;
        if (n == 1) {
            *at = text[from];
        } else if (n > 1) {
            std::memcpy(at, text.data() + from, n);
        }
        return at + n;
    };
    char* p = out;
    size_t from = 0;
    for (const PlacedNumber& n : numbers) {
        p = copy(from, n.place, p);
        from = n.place;
        p += FloatToChars(n.value, p);
    }
    p = copy(from, text.size(), p);
    return static_cast<size_t>(p - out);
}

size_t ExactFloatToChars(double v, char* out) {
    if (!std::isfinite(v)) v = 0.0;
    // Rounded up to 15 digits, the largest doubles would pass the largest
    // double and read back as no number: they round toward zero instead.
    if (std::fabs(v) > kLargestFifteenDigits) v = std::copysign(kLargestFifteenDigits, v);
    const DecimalDigits d = ToDecimalDigits(v, 15);
    int count = d.count;
    while (count > 0 && d.digits[count - 1] == '0') --count;
    if (count == 0) {
        *out = '0';
        return 1;
    }
    char digits[kDigitsRoom];
    std::memset(digits, '0', sizeof digits);
    std::memcpy(digits, d.digits.data(), static_cast<size_t>(count));
    return LayOutGeneral(d.negative, digits, count, d.exponent, out);
}

}  // namespace tarvik
