// Sine and cosine that give the same bits on every platform: the answer file
// of the Windows program must equal, byte for byte, what the same input gives
// on Linux, and the C libraries differ (most near multiples of 90 degrees,
// where a text direction's tiny cosine is written out in full). Results are
// the correctly rounded values except in rare near-tie cases.
#pragma once

namespace tarvik {

double StableSin(double x);
double StableCos(double x);

}  // namespace tarvik
