// Eight bytes handled as one 64-bit word: digits converted, zeros and control
// bytes found, a multiply or a mask a step. Each trick has a scalar twin
// beside it that gives the same result a byte at a time. Building with
// TARVIK_SCALAR takes the twins everywhere, so that the tests run them too.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace tarvik {

#ifdef TARVIK_SCALAR
inline constexpr bool kWordTricks = false;
#else
inline constexpr bool kWordTricks = true;
#endif

// Words hold bytes in memory order, the first in the lowest byte.
static_assert(std::endian::native == std::endian::little, "bytes are handled as words");

inline constexpr int kWordBytes = 8;

inline uint64_t LoadWord(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Byte k of a word, the first in memory being byte 0.
inline constexpr unsigned WordByte(uint64_t w, int k) {
    return static_cast<unsigned>(w >> (8 * k)) & 0xFFu;
}

}  // namespace tarvik
