// The fast ways of writing a number against the exact one, on any bit
// pattern of a double: the direct 15 digits where they answer, and the whole
// text of the exchange file's format.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "DecimalDigits.h"
#include "MyFunc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < sizeof(double)) return 0;
    double v;
    std::memcpy(&v, data, sizeof v);
    char text[32], exactText[32];
    const size_t n = tarvik::FloatToChars(v, text);
    if (n != tarvik::ExactFloatToChars(v, exactText) || std::memcmp(text, exactText, n) != 0) {
        std::abort();
    }
    tarvik::DecimalDigits fast;
    if (!tarvik::FastFifteenDigits(v, fast)) return 0;
    const tarvik::DecimalDigits exact = tarvik::ToDecimalDigits(v, 15);
    if (fast.negative != exact.negative || fast.exponent != exact.exponent ||
        std::memcmp(fast.digits.data(), exact.digits.data(), 15) != 0) {
        std::abort();
    }
    return 0;
}
