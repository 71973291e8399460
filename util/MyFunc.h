// Pure routines shared by the exchange library and the command: numbers to and
// from text, rounding, plane geometry in degrees, measuring text in character
// cells and small text helpers. Nothing here keeps state or touches the system,
// except the two locale-aware formatters' default separators (see NumberFormat).
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "FloatFormat.h"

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

// --- Text and number conversion -------------------------------------------

// The integer the whole text spells (decimal, or hexadecimal after "$", "x",
// "X", "0x", "0X"), else 0. Never fails.
int32_t StrToIntZero(std::u16string_view s);
int32_t StrToIntZero(std::string_view ascii);  // the same on 8-bit text
std::u16string IntToText(int32_t v);

// The number the whole text spells ("." as decimal point, optional exponent),
// else 0. Never depends on the process locale.
double StrToFloatZero(std::u16string_view s);
double StrToFloatZero(std::string_view ascii);  // the same on 8-bit text
// Whether StrToFloatZero reads the text as the number it spells: false for
// a text it turns into 0 because it is no number (letters, empty, "1,5", or
// beyond the doubles as "1e400").
bool ReadsAsNumber(std::u16string_view s);
// The same where at least kPadBytes (Bytes16.h) may be read after the text,
// as a reader's padded buffer allows: the common shape of number is then
// read a word at a time.
double StrToFloatZeroPadded(std::string_view ascii);

// General format with up to 15 significant digits: fixed for 0 and for
// magnitudes in [1e-4, 1e15), else scientific as "1.25E-5". Locale-free.
std::u16string FloatToText(double v);
// The same as 8-bit text, and the writer's lines: FloatFormat.h.

// Separators of the dimension value; the program takes them from the user's
// locale (platform seam), tests inject their own.
struct NumberFormat {
    std::u16string decimal = u".";
    std::u16string thousands = u",";
};
const NumberFormat& LocaleNumberFormat();

// "%.nf": n decimals, half away from zero, no grouping.
std::u16string FormatFixedDigits(int n, double v, const NumberFormat& fmt = LocaleNumberFormat());
// "%.nn": as FormatFixedDigits, with thousands separators in the integer part.
std::u16string FormatGroupedDigits(int n, double v, const NumberFormat& fmt = LocaleNumberFormat());

// Cut (mode 0), raise (mode 1) or round half away from zero (other modes) at
// n decimals, in 80-bit extended precision.
double RoundDigits(int n, int mode, double x);

// --- Plane geometry ---------------------------------------------------------

void RotatePoint(double& outX, double& outY, double px, double py, double cx, double cy,
                 double angle);
double LineAngleRad(double dx, double dy);
double LineAngleDeg(double dx, double dy);
double PointDistance(double x1, double y1, double x2, double y2);
bool NearlyEqual(double a, double b);
int32_t MakeRGB(int32_t r, int32_t g, int32_t b);

// --- Texts (0-based UTF-16 code-unit positions) -----------------------------

int TextLength(std::u16string_view s);
std::u16string CharAt(std::u16string_view s, int index);
int TextPos0(std::u16string_view part, std::u16string_view s);
std::u16string TextTail(std::u16string_view s, int index);
std::u16string TextMid(std::u16string_view s, int index, int count);
std::u16string StripSpaces(std::u16string_view s);
bool IsHalfWidthChar(std::u16string_view s);
int SurrogateKind(std::u16string_view s);
double TextLengthUnits(std::u16string_view s, double width, double spacing);
void TextToWideBuffer(char16_t* buffer, std::u16string_view s);

// The characters StripSpaces leaves out: blanks, the ideographic space and
// control characters.
inline bool IsStrippedSpace(char16_t c) { return c == u' ' || c == u'\u3000' || c < 0x20; }

// A text that holds nothing but blanks and control characters.
inline bool IsBlankText(std::u16string_view s) {
    return std::all_of(s.begin(), s.end(), IsStrippedSpace);
}

}  // namespace tarvik
