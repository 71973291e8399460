// A colour as the host gives it: red in the low byte, then green and blue.
#pragma once

#include <cstdint>

namespace tarvik {

inline constexpr int32_t MakeRGB(int32_t r, int32_t g, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(r) + static_cast<uint32_t>(g) * 256u +
                                static_cast<uint32_t>(b) * 65536u);
}

}  // namespace tarvik
