// Numbers to and from text, never depending on the process locale.
#include "NumberText.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <iterator>
#include <type_traits>

#include "Bytes16.h"
#include "DecimalDigits.h"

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

// Whether the whole text spells an integer, and its value.
template <typename Char>
bool ParseInt(std::basic_string_view<Char> s, int32_t& out) {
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
    if (i >= s.size()) return false;
    uint64_t value = 0;
    if (hex) {
        for (; i < s.size(); ++i) {
            const int h = HexValue(s[i]);
            if (h < 0) return false;
            value = value * 16 + static_cast<unsigned>(h);
            if (value > 0xFFFFFFFFull) return false;
        }
        const uint32_t pattern = static_cast<uint32_t>(value);
        out = static_cast<int32_t>(negative ? 0u - pattern : pattern);
        return true;
    }
    for (; i < s.size(); ++i) {
        if (!IsDigit(s[i])) return false;
        value = value * 10 + static_cast<unsigned>(s[i] - Char('0'));
        if (value > 2147483648ull) return false;
    }
    if (!negative && value > 2147483647ull) return false;
    out = static_cast<int32_t>(negative ? -static_cast<int64_t>(value) : value);
    return true;
}

template <typename Char>
int32_t IntOrZero(std::basic_string_view<Char> s) {
    int32_t v = 0;
    return ParseInt(s, v) ? v : 0;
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

bool ReadsAsInteger(std::u16string_view s) {
    int32_t value = 0;
    return ParseInt(s, value);
}

bool ReadsAsNumber(std::u16string_view s) {
    double value = 0.0;
    return ParseFloat(s, value);
}

namespace {

// Whether a number's text may begin with c: leading blanks, a sign, a digit
// or the point (ParseFloat's grammar).
bool MayBeginNumber(char c) { return IsDigit(c) || c == ' ' || c == '-' || c == '+' || c == '.'; }

// The value of k <= 16 digits at p, a digit a step: the scalar twin of
// DigitsValue.
uint64_t DigitsValueBytes(const char* p, size_t k) {
    uint64_t v = 0;
    for (size_t i = 0; i < k; ++i) v = v * 10 + static_cast<unsigned>(p[i] - '0');
    return v;
}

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
    if (!kWordTricks) return DigitsValueBytes(p, k);
    if (k <= 8) return FewDigitsValue(p, k);
    return EightDigitsValue(LoadWord(p) - kZeroDigits) * kPowersOfTen[k - 8] +
           FewDigitsValue(p + 8, k - 8);
}

}  // namespace

double StrToFloatZeroPadded(std::string_view s) {
    // A keyword or a text, which a reader parsing every token ahead meets on
    // every line, cannot begin a number: 0, as the general way finds.
    if (s.empty() || !MayBeginNumber(s[0])) return 0.0;
    // The shape StrToFloatZero takes first, told from masks of the digits
    // and points found sixteen bytes at once after the sign.
    const bool negative = s[0] == '-';
    const char* const p = s.data() + negative;
    const size_t n = s.size() - negative;
    if (n == 0 || n > Bytes16::kSize) return StrToFloatZero(s);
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

}  // namespace tarvik
