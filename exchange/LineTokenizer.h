// Splitting one line of the exchange file into tokens. The tokenizer knows
// nothing of the exchange object: it may run on another thread than the one
// that applies the tokens (see Reader.cpp).
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "Bytes16.h"
#include "Keyword.h"
#include "MyFunc.h"
#include "Wide128.h"

namespace tarvik {
namespace lines {

inline constexpr int kMaxTokens = 400;

template <typename Char>
using View = std::basic_string_view<Char>;

// What a character means to the tokenizer.
enum CharClass : unsigned char { kPlain, kBlank, kQuote, kEquals };

inline constexpr std::array<CharClass, 256> MakeClasses() {
    std::array<CharClass, 256> classes{};
    classes[' '] = classes['\t'] = kBlank;
    classes['"'] = kQuote;
    classes['='] = kEquals;
    return classes;
}
inline constexpr std::array<CharClass, 256> kClasses = MakeClasses();

inline CharClass ClassOf(char c) { return kClasses[static_cast<unsigned char>(c)]; }
inline CharClass ClassOf(char16_t c) { return c < 128 ? kClasses[c] : kPlain; }

template <typename Char>
bool StartsWithNumber(View<Char> t0) {
    const Char c = t0[0];
    return (c >= Char('0') && c <= Char('9')) || c == Char('-') || c == Char('+') || c == Char('.');
}

template <typename Char>
bool Is(View<Char> s, std::string_view word) {
    if (s.size() != word.size()) return false;
    for (size_t k = 0; k < s.size(); ++k) {
        if (s[k] != static_cast<Char>(word[k])) return false;
    }
    return true;
}

template <typename Char>
bool Starts(View<Char> s, std::string_view prefix) {
    return s.size() >= prefix.size() && Is(View<Char>(s.data(), prefix.size()), prefix);
}

// Whether the first token is the keyword's word, or begins with it. Always
// inlined: with the keyword known, what is left is the few compares of a
// literal word, which the reader makes for every line.
template <typename Char>
[[gnu::always_inline]] inline bool Matches(View<Char> t0, const Keyword& keyword) {
    return keyword.Prefix() ? Starts(t0, keyword.Word()) : Is(t0, keyword.Word());
}

// The number a token spells, as the reader takes it (0 for any other text).
template <typename Char>
double TokenNumber(View<Char> t) {
    if constexpr (std::is_same_v<Char, char>) {
        return StrToFloatZeroPadded(t);  // tokens lie in padded lines
    } else {
        return StrToFloatZero(t);
    }
}

// The tokens of one line at a time. They are views of the line (one token
// with a quote inside is joined in a buffer kept from line to line, and
// valid until the next line), so that splitting a large file allocates
// nothing per line.
template <typename Char>
class LineTokenizer {
public:
    // Splits the line; returns the number of tokens.
    int Split(View<Char> line) {
        Tokenize(line);
        return n_;
    }
    const View<Char>* Tokens() const { return tokens_.data(); }
    // Whether the last token lies in the joined buffer.
    bool LastJoined() const { return lastJoined_; }

private:
    std::array<View<Char>, kMaxTokens> tokens_{};
    std::basic_string<Char> joined_;
    bool lastJoined_ = false;
    int n_ = 0;

    // Tokens are separated by blanks and tabs. A double quote starts the last
    // token (without the quote), an equals sign ends a token's splitting
    // (with the sign): either way the rest of the line belongs to it. The
    // count includes the token the line ends in, even an empty one, and
    // tokens beyond the last one held are dropped.
    void Tokenize(View<Char> line) {
        n_ = 1;
        tokens_[0] = {};
        lastJoined_ = false;
        if constexpr (std::is_same_v<Char, char>) {
            if (TokenizeMasked(line)) return;
        }
        const Char* const data = line.data();
        const size_t size = line.size();
        size_t i = 0;
        for (;;) {
            while (i < size && ClassOf(data[i]) == kBlank) ++i;
            if (i == size) return;  // the count keeps the empty token the line ends in
            const size_t start = i;
            while (i < size && ClassOf(data[i]) == kPlain) ++i;
            if (i < size && ClassOf(data[i]) != kBlank) return TakeRest(line, start, i);
            tokens_[n_ - 1] = line.substr(start, i - start);
            if (i == size) return;
            if (n_ == kMaxTokens) return;  // tokens beyond the last one held are dropped
            tokens_[n_++] = {};
        }
    }

    // The token from `start` meets a quote or an equals sign at i: the rest
    // of the line belongs to it, from the token's start with an equals sign,
    // without the quote with a quote.
    void TakeRest(View<Char> line, size_t start, size_t i) {
        if (ClassOf(line[i]) == kEquals) {
            tokens_[n_ - 1] = line.substr(start);
        } else if (i == start) {
            tokens_[n_ - 1] = line.substr(i + 1);
        } else {
            joined_.assign(line.substr(start, i - start));
            joined_.append(line.substr(i + 1));
            const size_t size = joined_.size();
            joined_.append(kPadBytes, Char(0));  // read like a line
            tokens_[n_ - 1] = View<Char>(joined_.data(), size);
            lastJoined_ = true;
        }
    }

    // The same for a line of up to 128 bytes of 8-bit text, as nearly every
    // line is: its blanks, quotes and equals signs found sixteen bytes at a
    // time (reading up to 15 bytes into the padding, kPadBytes) as bit masks, the tokens
    // read off them without a branch per byte. False for a longer line.
    bool TokenizeMasked(View<char> line) {
        if (line.size() <= 64) return TokenizeMasked<uint64_t>(line);
        if (line.size() <= 128) return TokenizeMasked<Uint128>(line);
        return false;
    }

    // A bit for each byte of the line in a Mask.
    template <typename Mask>
    bool TokenizeMasked(View<char> line) {
        constexpr size_t kMaskBits = 8 * sizeof(Mask);
        const size_t size = line.size();
        Mask blanks = 0, specials = 0;
        for (size_t at = 0; at < size; at += Bytes16::kSize) {
            const Bytes16 bytes(line.data() + at);
            blanks |= static_cast<Mask>(bytes.Equal(' ') | bytes.Equal('\t')) << at;
            specials |= static_cast<Mask>(bytes.Equal('"') | bytes.Equal('=')) << at;
        }
        const Mask inLine = size == kMaskBits ? ~Mask{0} : (Mask{1} << size) - 1;
        blanks &= inLine;
        Mask words = inLine & ~blanks;
        specials &= inLine;
        const size_t special = specials ? LowestBit(specials) : size;
        while (words) {
            const size_t start = LowestBit(words);
            const Mask blanksAfter = blanks & ~((Mask{2} << start) - 1);
            const size_t end = blanksAfter ? LowestBit(blanksAfter) : size;
            if (special < end) {
                TakeRest(line, start, special);
                break;
            }
            tokens_[n_ - 1] = View<char>(line.data() + start, end - start);
            if (end == size) break;
            if (n_ == kMaxTokens) break;
            tokens_[n_++] = {};
            words &= ~((Mask{1} << end) - 1);
        }
        return true;
    }

    static size_t LowestBit(uint64_t m) { return static_cast<size_t>(std::countr_zero(m)); }
    static size_t LowestBit(Uint128 m) { return static_cast<size_t>(LowestBit128(m)); }
};

}  // namespace lines
}  // namespace tarvik
