// The direct 15-digit formatter against the exact one, on any bit pattern
// of a double: where the direct one answers, the two must agree.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "DecimalDigits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < sizeof(double)) return 0;
    double v;
    std::memcpy(&v, data, sizeof v);
    tarvik::DecimalDigits fast;
    if (!tarvik::FastFifteenDigits(v, fast)) return 0;
    const tarvik::DecimalDigits exact = tarvik::ToDecimalDigits(v, 15);
    if (fast.negative != exact.negative || fast.exponent != exact.exponent ||
        std::memcmp(fast.digits.data(), exact.digits.data(), 15) != 0) {
        std::abort();
    }
    return 0;
}
