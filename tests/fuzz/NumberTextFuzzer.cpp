// A token as the reader parses it, the word-at-a-time way on its padded
// bytes against the plain way on the bare text and on the same text as
// UTF-16, to the bit; and the number read, written back, against the exact
// formatter, as a re-emission writes what it read.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "Bytes16.h"
#include "FloatFormat.h"
#include "NumberText.h"

namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // What follows a token in a piece is any byte: the padding is noise.
    std::string padded(text);
    padded.append(tarvik::kPadBytes, size ? text[0] : '7');
    const double fast = tarvik::StrToFloatZeroPadded(std::string_view(padded.data(), size));
    const double plain = tarvik::StrToFloatZero(text);
    const std::u16string wide(text.begin(), text.end());
    if (!SameBits(fast, plain) || !SameBits(plain, tarvik::StrToFloatZero(wide))) std::abort();

    char written[tarvik::kFloatCharsRoom], exact[tarvik::kFloatCharsRoom];
    const size_t n = tarvik::FloatToChars(plain, written);
    if (n != tarvik::ExactFloatToChars(plain, exact) || std::memcmp(written, exact, n) != 0) {
        std::abort();
    }
    return 0;
}
