// Sixteen bytes looked at at once, as bit masks (bit k for byte k): with SSE2
// where the target has it, else with a scalar twin that gives the same masks.
// Building with TARVIK_SCALAR takes the twin everywhere, so that the tests
// run it too.
#pragma once

#include <cstddef>
#include <cstring>

#if defined(__SSE2__) && !defined(TARVIK_SCALAR)
#define TARVIK_BYTES16_SSE2 1
#include <emmintrin.h>
#endif

namespace tarvik {

// The padding contract: whoever hands text to a reader of sixteen bytes at a
// time (the line splitter, the tokenizer, the padded number parser) keeps
// this many readable bytes after it, so that a load at the text's last byte
// stays inside the buffer.
inline constexpr size_t kPadBytes = 16;

class Bytes16 {
public:
    // The bytes looked at at once, and the mask of all of them.
    static constexpr size_t kSize = 16;
    static constexpr unsigned kAll = (1u << kSize) - 1;

    // The sixteen bytes from p; all must be readable.
    explicit Bytes16(const char* p) {
#ifdef TARVIK_BYTES16_SSE2
        v_ = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
#else
        std::memcpy(b_, p, sizeof b_);
#endif
    }

    // The bytes equal to c.
    unsigned Equal(char c) const {
#ifdef TARVIK_BYTES16_SSE2
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v_, _mm_set1_epi8(c))));
#else
        unsigned m = 0;
        for (unsigned k = 0; k < kSize; ++k) m |= static_cast<unsigned>(b_[k] == c) << k;
        return m;
#endif
    }

    // The bytes beyond ASCII (their high bit set).
    unsigned High() const {
#ifdef TARVIK_BYTES16_SSE2
        return static_cast<unsigned>(_mm_movemask_epi8(v_));
#else
        unsigned m = 0;
        for (unsigned k = 0; k < kSize; ++k) {
            m |= static_cast<unsigned>((static_cast<unsigned char>(b_[k]) & 0x80) != 0) << k;
        }
        return m;
#endif
    }

    // The decimal digits '0' to '9'.
    unsigned Digits() const {
#ifdef TARVIK_BYTES16_SSE2
        // Shifted so that '0' is the smallest signed byte: one signed compare.
        const __m128i fromZero =
            _mm_xor_si128(_mm_sub_epi8(v_, _mm_set1_epi8('0')), _mm_set1_epi8(-128));
        return static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmplt_epi8(fromZero, _mm_set1_epi8(-128 + 10))));
#else
        unsigned m = 0;
        for (unsigned k = 0; k < kSize; ++k) {
            m |= static_cast<unsigned>(b_[k] >= '0' && b_[k] <= '9') << k;
        }
        return m;
#endif
    }

private:
#ifdef TARVIK_BYTES16_SSE2
    __m128i v_;
#else
    char b_[kSize];
#endif
};

}  // namespace tarvik
