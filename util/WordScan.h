// Looking at text eight bytes at a time: whether a run of bytes may hold a
// control character that cuts a text (CR, LF, NUL, SUB: TextLines.h) or a
// byte beyond ASCII. Plain ASCII text, nearly all of an exchange file,
// passes at a word per step.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "TextLines.h"

namespace tarvik {

// Every control character below this may cut a text (SUB is the highest).
inline constexpr unsigned kFirstSafeControl = kSub + 1;

// Whether any byte of the word is below kFirstSafeControl or above 127.
inline bool WordMayBreakOrBeyondAscii(uint64_t w) {
    constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    return (((w - kOnes * kFirstSafeControl) & ~w) | w) & kHighs;
}

inline uint64_t LoadWord(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// False only when no byte is below kFirstSafeControl or beyond ASCII.
inline bool MayBreakOrBeyondAscii(std::string_view s) {
    size_t k = 0;
    for (; k + 8 <= s.size(); k += 8) {
        if (WordMayBreakOrBeyondAscii(LoadWord(s.data() + k))) return true;
    }
    for (; k < s.size(); ++k) {
        const auto b = static_cast<unsigned char>(s[k]);
        if (b < kFirstSafeControl || b > 127) return true;
    }
    return false;
}

}  // namespace tarvik
