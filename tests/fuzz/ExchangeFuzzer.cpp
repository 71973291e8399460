// Bytes as a host exchange file: read, answer with every entity re-emitted,
// and read the answer back. Nothing may crash, hang or read out of bounds.
#include <cstddef>
#include <cstdint>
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
    return 0;
}
