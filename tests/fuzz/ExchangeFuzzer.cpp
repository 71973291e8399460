// Bytes as a host exchange file: read, answer with every entity re-emitted,
// and read the answer back. Nothing may crash, hang or read out of bounds.
// The same bytes made ASCII must read alike as bytes and as decoded text: the
// byte reader's word-at-a-time tokens and numbers against the plain ones.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "JwwGaibu.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    tarvik::TJGdata jg;
    jg.ReadTempBytes(bytes);
    jg.S_Init();
    jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    jg.S_EntAll(3, 16, 10, 2, -1, 5, 4, 255);
    const std::string answer = jg.EncodeTempFile();
    tarvik::TJGdata back;
    back.ReadTempBytes(answer);

    std::string ascii(bytes);
    for (char& c : ascii) {
        c = static_cast<char>(c & 0x7F);
        if (c == 0) c = ' ';
    }
    tarvik::TJGdata asBytes, asText;
    asBytes.ReadTempBytes(ascii);
    asText.ReadTempText(std::u16string(ascii.begin(), ascii.end()));
    const auto reemitted = [](tarvik::TJGdata& jg) {
        jg.S_Init();
        jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
        return jg.EncodeTempFile();
    };
    if (reemitted(asBytes) != reemitted(asText)) __builtin_trap();
    return 0;
}
