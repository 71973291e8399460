// Rounding at a number of decimals, and the fixed notations of the value
// text with the separators it is given.
#pragma once

#include <string>

#include "LocaleNumbers.h"

namespace tarvik {

// "%.nf": n decimals, half away from zero, no grouping.
std::u16string FormatFixedDigits(int n, double v, const NumberFormat& fmt = LocaleNumberFormat());
// "%.nn": as FormatFixedDigits, with thousands separators in the integer part.
std::u16string FormatGroupedDigits(int n, double v, const NumberFormat& fmt = LocaleNumberFormat());

// Cut (mode 0), raise (mode 1) or round half away from zero (other modes) at
// n decimals, in 80-bit extended precision.
double RoundDigits(int n, int mode, double x);

}  // namespace tarvik
