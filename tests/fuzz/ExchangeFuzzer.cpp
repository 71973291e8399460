// Bytes as a host exchange file: read, answer with every entity re-emitted,
// and read the answer back. Nothing may crash, hang or read out of bounds.
// The same bytes made ASCII must read alike as bytes and as decoded text: the
// byte reader's word-at-a-time tokens and numbers against the plain ones.
// And the bytes read from a file in small pieces, on the reader's two
// threads, must read as in one piece: the pieces part lines, characters,
// numbers and line breaks anywhere, and the tokenizing thread parses the
// numbers of some lines and leaves the others.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "JsonDump.h"
#include "JwwGaibu.h"
#include "ReaderProbe.h"
#include "Unicode.h"

namespace {

std::string Reemitted(tarvik::TJGdata& jg) {
    jg.S_Init();
    jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    return jg.EncodeTempFile();
}

// The bytes read from a file in pieces of 1 to 64 bytes, against the bytes
// read in one piece.
void CheckPieces(std::string_view bytes, uint8_t pieceChoice, uint8_t aheadBits) {
    tarvik::TJGdata whole;
    whole.ReadTempBytes(bytes);
    static const std::string path = "/tmp/tarvik-fuzz-" + std::to_string(getpid()) + ".txt";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0 || !written) return;
    tarvik::SetReadPieceSize(1 + pieceChoice % 64);
    unsigned line = 0;
    tarvik::SetNumbersAheadProbe([&line, aheadBits] { return (aheadBits >> (line++ % 8)) & 1; });
    tarvik::TJGdata streamed;
    streamed.OpenTempFile(tarvik::Utf8ToUtf16(path));
    tarvik::SetNumbersAheadProbe({});
    tarvik::SetReadPieceSize(0);
    if (streamed.LastRead() != tarvik::TJGdata::ReadOutcome::Read) return;
    if (tarvik::DumpJson(streamed) != tarvik::DumpJson(whole)) __builtin_trap();
    if (Reemitted(streamed) != Reemitted(whole)) __builtin_trap();
}

}  // namespace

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
    if (Reemitted(asBytes) != Reemitted(asText)) __builtin_trap();

    if (size >= 2) CheckPieces(bytes.substr(2), data[0], data[1]);
    return 0;
}
