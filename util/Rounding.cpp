// Rounding at a number of decimals, and the value text's fixed notations.
#include "Rounding.h"

#include <cmath>
#include <string>

#include "DecimalDigits.h"
#include "ExtendedPrecision.h"

namespace tarvik {

namespace {

// Fixed notation with n decimals from the value's 18 significant digits,
// rounded half up in decimal, so that ties go away from zero.
std::u16string FormatDigits(int n, double v, const NumberFormat& fmt, bool grouped) {
    if (n < 0) n = 0;
    if (!std::isfinite(v)) v = 0.0;
    const DecimalDigits d = ToDecimalDigits(v, 18);
    // Integer digits and n decimals, as one digit string with a carry position.
    std::string digits;  // most significant first; value = digits x 10^-n
    const int intDigits = d.exponent + 1;
    const int keep = intDigits + n;  // digits of d kept
    if (keep >= 0) {
        for (int k = 0; k < keep; ++k) digits.push_back(k < d.count ? d.digits[k] : '0');
        const bool roundUp = keep < d.count && d.digits[keep] >= '5';
        if (roundUp) {
            int k = static_cast<int>(digits.size()) - 1;
            while (k >= 0 && digits[k] == '9') digits[k--] = '0';
            if (k >= 0) {
                ++digits[k];
            } else {
                digits.insert(digits.begin(), '1');
            }
        }
    }
    if (digits.size() < static_cast<size_t>(n) + 1) {
        digits.insert(0, static_cast<size_t>(n) + 1 - digits.size(), '0');
    }
    const size_t intLen = digits.size() - static_cast<size_t>(n);
    const bool allZero = digits.find_first_not_of('0') == std::string::npos;

    std::u16string out;
    if (d.negative && !allZero) out.push_back(u'-');
    for (size_t k = 0; k < intLen; ++k) {
        if (grouped && k > 0 && (intLen - k) % 3 == 0) out += fmt.thousands;
        out.push_back(static_cast<char16_t>(digits[k]));
    }
    if (n > 0) {
        out += fmt.decimal;
        for (size_t k = intLen; k < digits.size(); ++k)
            out.push_back(static_cast<char16_t>(digits[k]));
    }
    return out;
}

}  // namespace

std::u16string FormatFixedDigits(int n, double v, const NumberFormat& fmt) {
    return FormatDigits(n, v, fmt, false);
}

std::u16string FormatGroupedDigits(int n, double v, const NumberFormat& fmt) {
    return FormatDigits(n, v, fmt, true);
}

namespace {

// Kept out of line so that its arithmetic cannot move outside the precision
// setting of the caller.
[[gnu::noinline]] double RoundExtended(int n, int mode, double x) {
    // Exact powers of ten; the arithmetic below is done in the 64-bit
    // significand of long double so that ties just below .5 stay below.
    static constexpr long double kFactors[] = {1e0L, 1e1L, 1e2L,  1e3L,  1e4L,  1e5L,  1e6L, 1e7L,
                                               1e8L, 1e9L, 1e10L, 1e11L, 1e12L, 1e13L, 1e14L};
    const long double f = (n >= 0 && n <= 14) ? kFactors[n] : 1.0L;
    long double e = std::fabs(static_cast<long double>(x)) * f;
    if (mode == 1) {
        e += 0.9L;
    } else if (mode != 0) {
        e += 0.5L;
    }
    const long double r = std::trunc(e) / f;
    return static_cast<double>(x >= 0 ? r : -r);
}

}  // namespace

double RoundDigits(int n, int mode, double x) {
    const ExtendedPrecision precision;
    return RoundExtended(n, mode, x);
}

}  // namespace tarvik
