#include "MyFunc.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <type_traits>

#include "Bytes16.h"
#include "DecimalDigits.h"
#include "ExtendedPrecision.h"
#include "Platform.h"
#include "StableTrig.h"
#include "WordScan.h"

namespace tarvik {

namespace {

template <typename Char>
bool IsDigit(Char c) {
    return c >= Char('0') && c <= Char('9');
}

template <typename Char>
int HexValue(Char c) {
    if (c >= Char('0') && c <= Char('9')) return c - Char('0');
    if (c >= Char('a') && c <= Char('f')) return c - Char('a') + 10;
    if (c >= Char('A') && c <= Char('F')) return c - Char('A') + 10;
    return -1;
}

template <typename Char>
int32_t IntOrZero(std::basic_string_view<Char> s) {
    size_t i = 0;
    while (i < s.size() && s[i] == Char(' ')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == Char('+') || s[i] == Char('-'))) negative = s[i++] == Char('-');
    bool hex = false;
    if (i < s.size() && (s[i] == Char('$') || s[i] == Char('x') || s[i] == Char('X'))) {
        hex = true, ++i;
    } else if (i + 1 < s.size() && s[i] == Char('0') &&
               (s[i + 1] == Char('x') || s[i + 1] == Char('X'))) {
        hex = true, i += 2;
    }
    if (i >= s.size()) return 0;
    uint64_t value = 0;
    if (hex) {
        for (; i < s.size(); ++i) {
            const int h = HexValue(s[i]);
            if (h < 0) return 0;
            value = value * 16 + static_cast<unsigned>(h);
            if (value > 0xFFFFFFFFull) return 0;
        }
        const uint32_t pattern = static_cast<uint32_t>(value);
        return static_cast<int32_t>(negative ? 0u - pattern : pattern);
    }
    for (; i < s.size(); ++i) {
        if (!IsDigit(s[i])) return 0;
        value = value * 10 + static_cast<unsigned>(s[i] - Char('0'));
        if (value > 2147483648ull) return 0;
    }
    if (!negative && value > 2147483647ull) return 0;
    return static_cast<int32_t>(negative ? -static_cast<int64_t>(value) : value);
}

constexpr int kMaxExactPow10 = std::size(kExactPow10) - 1;
constexpr uint64_t kMaxExactInteger = uint64_t{1} << 53;
constexpr size_t kMaxDigitsInUint64 = 19;

// Whether the whole text spells a finite double ("." as decimal point,
// optional exponent), and its value.
template <typename Char>
bool ParseFloat(std::basic_string_view<Char> s, double& out) {
    const Char* p = s.data();
    const Char* const end = p + s.size();
    while (p < end && *p == Char(' ')) ++p;
    const Char* const start = p;
    const bool negative = p < end && *p == Char('-');
    if (p < end && (*p == Char('+') || *p == Char('-'))) ++p;
    // The digits as one integer (while it holds them) and their count.
    uint64_t mantissa = 0;
    const Char* const integer = p;
    while (p < end && IsDigit(*p))
        mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - Char('0'));
    size_t digits = static_cast<size_t>(p - integer);
    int power = 0;
    if (p < end && *p == Char('.')) {
        const Char* const fraction = ++p;
        while (p < end && IsDigit(*p)) {
            mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - Char('0'));
        }
        power = -static_cast<int>(p - fraction);
        digits += static_cast<size_t>(p - fraction);
    }
    if (digits == 0) return false;
    if (p < end && (*p == Char('e') || *p == Char('E'))) {
        ++p;
        const bool minus = p < end && *p == Char('-');
        if (p < end && (*p == Char('+') || *p == Char('-'))) ++p;
        const Char* const exponentStart = p;
        int exponent = 0;
        while (p < end && IsDigit(*p)) {
            if (exponent < 100000) exponent = exponent * 10 + (*p - Char('0'));
            ++p;
        }
        if (p == exponentStart) return false;
        power += minus ? -exponent : exponent;
    }
    if (p != end) return false;

    // An integer a double holds times an exact power of ten is rounded once,
    // correctly: no slower conversion needed.
    if (digits <= kMaxDigitsInUint64 && mantissa <= kMaxExactInteger && power >= -kMaxExactPow10 &&
        power <= kMaxExactPow10) {
        double value = static_cast<double>(mantissa);
        value = power < 0 ? value / kExactPow10[-power] : value * kExactPow10[power];
        out = negative ? -value : value;
        return true;
    }

    // The grammar is checked: the text is plain ASCII from here on.
    const Char* const from = start + (*start == Char('+'));
    const size_t len = static_cast<size_t>(end - from);
    char small[64];
    std::string large;
    char* buf = small;
    if (len > sizeof small) large.resize(len), buf = large.data();
    for (size_t k = 0; k < len; ++k) buf[k] = static_cast<char>(from[k]);
    double value = 0.0;
    const auto res = std::from_chars(buf, buf + len, value);
    if (res.ec != std::errc() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

template <typename Char>
double FloatOrZero(std::basic_string_view<Char> s) {
    double value = 0.0;
    return ParseFloat(s, value) ? value : 0.0;
}

}  // namespace

// --- Text and number conversion -------------------------------------------

int32_t StrToIntZero(std::u16string_view s) { return IntOrZero(s); }
int32_t StrToIntZero(std::string_view s) { return IntOrZero(s); }

std::u16string IntToText(int32_t v) {
    char buf[16];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::u16string(buf, res.ptr);
}

namespace {

// The magnitude with the sign set without a branch: drawings mix signs at
// random. Exact, as negation is.
double WithSign(double magnitude, bool negative) {
    return std::bit_cast<double>(std::bit_cast<uint64_t>(magnitude) |
                                 static_cast<uint64_t>(negative) << 63);
}

// The common shape first: an optional minus, up to 15 digits with an
// optional point among them, nothing else. Anything more takes the general
// way.
template <typename Char>
double CommonShapeOrZero(std::basic_string_view<Char> s) {
    const Char* p = s.data();
    const Char* const end = p + s.size();
    const bool negative = p < end && *p == Char('-');
    p += negative;
    uint64_t mantissa = 0;
    const Char* const first = p;
    const Char* point = nullptr;
    for (; p < end; ++p) {
        const unsigned digit = static_cast<std::make_unsigned_t<Char>>(*p) - unsigned{'0'};
        if (digit < 10) {
            mantissa = mantissa * 10 + digit;
        } else if (*p == Char('.') && !point) {
            point = p;
        } else {
            return FloatOrZero(s);
        }
    }
    const auto digits = (p - first) - (point != nullptr);
    if (digits == 0 || digits > 15) return FloatOrZero(s);
    // Fewer than 16 digits: the signed conversion, which needs no check.
    const double whole = static_cast<double>(static_cast<int64_t>(mantissa));
    return WithSign(point ? whole / kExactPow10[end - point - 1] : whole, negative);
}

}  // namespace

double StrToFloatZero(std::u16string_view s) { return CommonShapeOrZero(s); }
double StrToFloatZero(std::string_view s) { return CommonShapeOrZero(s); }

bool ReadsAsNumber(std::u16string_view s) {
    double value = 0.0;
    return ParseFloat(s, value);
}

namespace {

// The value of eight digits given as bytes 0-9, the first in the lowest byte:
// pairs, then quadruples, then the whole, each step a multiply.
uint64_t EightDigitsValue(uint64_t d) {
    d = d * 10 + (d >> 8);
    return (((d & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
            (((d >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
           32;
}

// The value of k <= 8 digits at p; reads eight bytes. What follows the
// digits is shifted out, and the zeros shifted in lead.
uint64_t FewDigitsValue(const char* p, size_t k) {
    if (k == 0) return 0;
    return EightDigitsValue((LoadWord(p) - kZeroDigits) << (8 * (8 - k)));
}

// The value of k <= 16 digits at p; reads sixteen bytes.
inline uint64_t DigitsValue(const char* p, size_t k) {
    if (k <= 8) return FewDigitsValue(p, k);
    return EightDigitsValue(LoadWord(p) - kZeroDigits) * kPowersOfTen[k - 8] +
           FewDigitsValue(p + 8, k - 8);
}

}  // namespace

double StrToFloatZeroPadded(std::string_view s) {
    static_assert(std::endian::native == std::endian::little, "digits are read as words");
    // The shape StrToFloatZero takes first, told from masks of the digits
    // and points found sixteen bytes at once after the sign.
    const bool negative = !s.empty() && s[0] == '-';
    const char* const p = s.data() + negative;
    const size_t n = s.size() - negative;
    if (n == 0 || n > 16) return StrToFloatZero(s);
    const Bytes16 bytes(p);
    const unsigned body = (1u << n) - 1;
    const unsigned points = bytes.Equal('.') & body;
    if (((bytes.Digits() | points) & body) != body || (points & (points - 1)) != 0) {
        return StrToFloatZero(s);
    }
    const size_t digits = n - (points != 0);
    if (digits == 0 || digits > 15) return StrToFloatZero(s);
    const size_t point = points ? static_cast<size_t>(std::countr_zero(points)) : n;
    const size_t decimals = points ? n - point - 1 : 0;
    uint64_t mantissa = DigitsValue(p, point);
    if (decimals)
        mantissa = mantissa * kPowersOfTen[decimals] + DigitsValue(p + point + 1, decimals);
    const double whole = static_cast<double>(static_cast<int64_t>(mantissa));
    return WithSign(decimals ? whole / kExactPow10[decimals] : whole, negative);
}

std::u16string FloatToText(double v) {
    char buf[kFloatCharsRoom];
    const size_t n = FloatToChars(v, buf);
    return std::u16string(buf, buf + n);
}

const NumberFormat& LocaleNumberFormat() {
    static const NumberFormat format{LocaleDecimalSeparator(), LocaleThousandsSeparator()};
    return format;
}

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

// --- Plane geometry ---------------------------------------------------------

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

int32_t MakeRGB(int32_t r, int32_t g, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(r) + static_cast<uint32_t>(g) * 256u +
                                static_cast<uint32_t>(b) * 65536u);
}

// --- Texts -------------------------------------------------------------------

int TextLength(std::u16string_view s) { return static_cast<int>(s.size()); }

std::u16string CharAt(std::u16string_view s, int index) {
    return std::u16string(1, s[static_cast<size_t>(index)]);
}

int TextPos0(std::u16string_view part, std::u16string_view s) {
    if (part.empty()) return -1;
    const size_t pos = s.find(part);
    return pos == std::u16string_view::npos ? -1 : static_cast<int>(pos);
}

std::u16string TextTail(std::u16string_view s, int index) {
    if (index < 0) index = 0;
    if (static_cast<size_t>(index) >= s.size()) return {};
    return std::u16string(s.substr(static_cast<size_t>(index)));
}

std::u16string TextMid(std::u16string_view s, int index, int count) {
    if (index < 0) index = 0;
    if (static_cast<size_t>(index) >= s.size() || count <= 0) return {};
    return std::u16string(s.substr(static_cast<size_t>(index), static_cast<size_t>(count)));
}

std::u16string StripSpaces(std::u16string_view s) {
    std::u16string out;
    for (const char16_t c : s) {
        if (!IsStrippedSpace(c)) out.push_back(c);
    }
    return out;
}

bool IsHalfWidthChar(std::u16string_view s) {
    return (s >= u" " && s <= u"~") || (s >= u"\uFF61" && s <= u"\uFF9F");
}

int SurrogateKind(std::u16string_view s) {
    const char16_t c = s[0];
    if (c >= 0xD800 && c <= 0xDBFF) return 1;
    if (c >= 0xDC00 && c <= 0xDFFF) return 2;
    return 0;
}

double TextLengthUnits(std::u16string_view s, double width, double spacing) {
    double total = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const std::u16string_view unit = s.substr(i, 1);
        if (IsHalfWidthChar(unit)) {
            total += width / 2 + spacing / 2;
        } else if (SurrogateKind(unit) == 1 && i + 1 < s.size() &&
                   SurrogateKind(s.substr(i + 1, 1)) == 2) {
            total += width + spacing;
            ++i;
        } else {
            total += width + spacing;
        }
    }
    return total;
}

void TextToWideBuffer(char16_t* buffer, std::u16string_view s) {
    std::memcpy(buffer, s.data(), s.size() * sizeof(char16_t));
    buffer[s.size()] = 0;
}

}  // namespace tarvik
