// Bytes as a host exchange file read from a file in small pieces, on the
// reader's two threads, must read as in one piece: the pieces part lines,
// characters, numbers and line breaks anywhere, and the tokenizing thread
// parses the numbers of some lines and leaves the others. The first two
// bytes choose the pieces' size and which lines' numbers are parsed ahead.
#include <unistd.h>

#include <algorithm>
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

// In memory where the system offers a folder there.
std::string FilePath() {
    const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(folder) + "/tarvik-fuzz-" + std::to_string(getpid()) + ".txt";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    // As new objects are, on memory a former input touched.
    static tarvik::TJGdata whole, streamed;
    whole.DataInit();
    streamed.DataInit();
    whole.ReadTempBytes(bytes);
    static const std::string path = FilePath();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0 || !written) return 0;
    // Pieces of 1 to 64 bytes, that part everything, but at most
    // kMostPieces of them: each is handed from thread to thread, and fewer
    // let more inputs be tried.
    constexpr size_t kMostPieces = 32;
    tarvik::SetReadPieceSize(
        std::max<size_t>(1 + data[0] % 64, (bytes.size() + kMostPieces - 1) / kMostPieces));
    unsigned line = 0;
    const uint8_t aheadBits = data[1];
    tarvik::SetNumbersAheadProbe([&line, aheadBits] { return (aheadBits >> (line++ % 8)) & 1; });
    streamed.OpenTempFile(tarvik::Utf8ToUtf16(path));
    tarvik::SetNumbersAheadProbe({});
    tarvik::SetReadPieceSize(0);
    if (streamed.LastRead() != tarvik::TJGdata::ReadOutcome::Read) return 0;
    if (tarvik::DumpJson(streamed) != tarvik::DumpJson(whole)) __builtin_trap();
    if (Reemitted(streamed) != Reemitted(whole)) __builtin_trap();
    return 0;
}
