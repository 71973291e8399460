// Numbers to and from text: integers and doubles read whole or not at all,
// doubles written with up to 15 significant digits. Never locale-dependent.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "FloatFormat.h"

namespace tarvik {

// The integer the whole text spells (decimal, or hexadecimal after "$", "x",
// "X", "0x", "0X"), else 0. Never fails.
int32_t StrToIntZero(std::u16string_view s);
int32_t StrToIntZero(std::string_view ascii);  // the same on 8-bit text
// Whether StrToIntZero reads the text as the integer it spells: false for a
// text it turns into 0 because it is no integer ("1.5", "x", empty, beyond
// 32 bits).
bool ReadsAsInteger(std::u16string_view s);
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

}  // namespace tarvik
