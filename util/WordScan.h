// Looking at text eight bytes at a time: whether a run of bytes may hold a
// control character that cuts a text (CR, LF, NUL, SUB: TextLines.h) or a
// byte beyond ASCII. Plain ASCII text, nearly all of an exchange file,
// passes at a word per step.
#pragma once

#include <cstdint>
#include <string_view>

#include "TextLines.h"
#include "WordTricks.h"

namespace tarvik {

// Every control character below this may cut a text (SUB is the highest).
inline constexpr unsigned kFirstSafeControl = kSub + 1;

inline bool ByteMayBreakOrBeyondAscii(unsigned b) { return b < kFirstSafeControl || b > 127; }

// The scalar twin of WordMayBreakOrBeyondAscii.
inline bool WordMayBreakOrBeyondAsciiBytes(uint64_t w) {
    for (int k = 0; k < kWordBytes; ++k) {
        if (ByteMayBreakOrBeyondAscii(WordByte(w, k))) return true;
    }
    return false;
}

// Whether any byte of the word is below kFirstSafeControl or above 127: a
// byte's high bit is set by the subtraction's borrow when it is below, and
// is its own when it is above.
inline bool WordMayBreakOrBeyondAscii(uint64_t w) {
    if (!kWordTricks) return WordMayBreakOrBeyondAsciiBytes(w);
    constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    return (((w - kOnes * kFirstSafeControl) & ~w) | w) & kHighs;
}

// False only when no byte is below kFirstSafeControl or beyond ASCII.
inline bool MayBreakOrBeyondAscii(std::string_view s) {
    size_t k = 0;
    for (; k + kWordBytes <= s.size(); k += kWordBytes) {
        if (WordMayBreakOrBeyondAscii(LoadWord(s.data() + k))) return true;
    }
    for (; k < s.size(); ++k) {
        if (ByteMayBreakOrBeyondAscii(static_cast<unsigned char>(s[k]))) return true;
    }
    return false;
}

}  // namespace tarvik
