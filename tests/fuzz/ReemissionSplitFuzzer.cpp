// Bytes as a host exchange file, re-emitted whole on two threads (the second
// half from the writer's state guessed over a few entries before it), must
// answer as on one thread, the lines alone and as polylines. The first byte
// chooses how many entries the guess looks at.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "JwwGaibu.h"
#include "ReemissionProbe.h"

namespace {

std::string Reemitted(tarvik::TJGdata& jg, bool polylines) {
    jg.S_Init();
    if (polylines) {
        jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    } else {
        jg.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    }
    return jg.EncodeTempFile();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    // As new objects are, on memory a former input touched. Each answers
    // twice, the polylines after the lines alone: the second answer follows
    // the first's lines in the buffer.
    static tarvik::TJGdata one, two;
    one.DataInit();
    two.DataInit();
    one.ReadTempBytes(bytes);
    two.ReadTempBytes(bytes);
    for (const bool polylines : {false, true}) {
        tarvik::SetReemissionSplit(0, 0);
        const std::string plain = Reemitted(one, polylines);
        tarvik::SetReemissionSplit(2, 1 + data[0] % 8);
        const std::string halves = Reemitted(two, polylines);
        tarvik::SetReemissionSplit(0, 0);
        if (plain != halves) __builtin_trap();
    }
    return 0;
}
