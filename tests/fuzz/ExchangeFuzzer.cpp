// Bytes as a host exchange file: read, answer with every entity re-emitted,
// and read the answer back. Nothing may crash, hang or read out of bounds.
// The same bytes made ASCII must read alike as bytes and as decoded text: the
// byte reader's word-at-a-time tokens and numbers against the plain ones.
// (The reading from a file in pieces, on two threads, has a target of its
// own: ExchangePiecesFuzzer.)
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "JwwGaibu.h"

namespace {

std::string Reemitted(tarvik::TJGdata& jg) {
    jg.S_Init();
    jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    return jg.EncodeTempFile();
}

// An exchange object as a new one is, on memory a former input touched: the
// arrays grow in blocks of a thousand records, and fresh pages for them
// would make each small input cost milliseconds.
tarvik::TJGdata& Fresh(int which) {
    static tarvik::TJGdata objects[4];
    tarvik::TJGdata& jg = objects[which];
    jg.DataInit();
    return jg;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    tarvik::TJGdata& jg = Fresh(0);
    jg.ReadTempBytes(bytes);
    jg.S_Init();
    jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    jg.S_EntAll(3, 16, 10, 2, -1, 5, 4, 255);
    const std::string answer = jg.EncodeTempFile();
    Fresh(1).ReadTempBytes(answer);

    std::string ascii(bytes);
    for (char& c : ascii) {
        c = static_cast<char>(c & 0x7F);
        if (c == 0) c = ' ';
    }
    tarvik::TJGdata &asBytes = Fresh(2), &asText = Fresh(3);
    asBytes.ReadTempBytes(ascii);
    asText.ReadTempText(std::u16string(ascii.begin(), ascii.end()));
    if (Reemitted(asBytes) != Reemitted(asText)) __builtin_trap();
    return 0;
}
