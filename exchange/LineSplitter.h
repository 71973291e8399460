// Splits the bytes of an 8-bit exchange file into lines as it is read, piece
// by piece, sixteen bytes at a time where SSE2 is there.
#pragma once

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <string>
#include <string_view>

#include "MyFunc.h"

namespace tarvik {

// Readable bytes after every line the byte reader gets (the rest of the piece
// or padding), so that its tokens and numbers are read sixteen bytes at once.
inline constexpr size_t kLinePad = kNumberPad;

// Splits the bytes of an 8-bit file (UTF-8 or the legacy code page), piece by
// piece, into lines for `sink(line, beyondAscii, carried)`: a NUL ends the
// text; lines end at CR LF, a lone CR or a lone LF, and a break at the very
// end makes no extra empty line. Every line has kLinePad readable bytes
// after it; a line `carried` over from earlier pieces lies in the splitter's
// own buffer, valid only during the call.
template <typename Sink>
class LineSplitter {
public:
    explicit LineSplitter(Sink& sink) : sink_(sink) {}

    // False once a NUL has ended the text. The piece has kLinePad readable
    // bytes after it.
    bool Feed(std::string_view piece) {
        if (ended_) return false;
        const char* p = piece.data();
        const char* const end = p + piece.size();
        while (p < end) {
            const char* const start = p;
            p = LineEnd(p, end);
            const std::string_view part(start, static_cast<size_t>(p - start));
            if (p == end) {
                carry_.append(part);  // the line goes on in the next piece
                break;
            }
            const char stop = *p++;
            if (carry_.empty()) {
                sink_(part, (high_ & 0x80) != 0, false);
            } else {
                carry_.append(part);
                EmitCarry();
            }
            high_ = 0;
            if (stop == 0) {
                ended_ = true;
                return false;
            }
            // The LF of a CR LF; when the pieces part them, the LF ends an
            // empty line, which means nothing.
            if (stop == '\r' && p < end && *p == '\n') ++p;
        }
        return true;
    }

    // The last line, when the text ends without a break.
    void Finish() {
        if (!carry_.empty()) EmitCarry();
    }

private:
    Sink& sink_;
    bool ended_ = false;
    unsigned char high_ = 0;  // bit 7: the line so far holds a byte beyond ASCII
    std::string carry_;

#ifdef __SSE2__
    // Where the line from p ends (a CR, LF or NUL), else `end`; notes a byte
    // beyond ASCII before it. Sixteen bytes at a time as bit masks, reading
    // up to 15 bytes past `end` (the piece's padding).
    const char* LineEnd(const char* p, const char* end) {
        for (; p < end; p += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const auto equal = [&bytes](char c) {
                return static_cast<unsigned>(
                    _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c))));
            };
            const auto left = static_cast<size_t>(end - p);
            const unsigned inPiece = left >= 16 ? 0xFFFFu : (1u << left) - 1;
            const unsigned stops = (equal('\n') | equal('\r') | equal('\0')) & inPiece;
            const unsigned before = stops ? (stops & (0u - stops)) - 1 : inPiece;
            if (static_cast<unsigned>(_mm_movemask_epi8(bytes)) & before) high_ = 0x80;
            if (stops) return p + __builtin_ctz(stops);
        }
        return end;
    }
#else
    const char* LineEnd(const char* p, const char* end) {
        for (; p < end; ++p) {
            const auto b = static_cast<unsigned char>(*p);
            if (b == '\n' || b == '\r' || b == 0) break;
            high_ |= b;
        }
        return p;
    }
#endif

    // The line that ran over pieces, padded like a line within a piece.
    void EmitCarry() {
        const size_t size = carry_.size();
        carry_.append(kLinePad, '\0');
        sink_(std::string_view(carry_.data(), size), (high_ & 0x80) != 0, true);
        carry_.clear();
    }
};

}  // namespace tarvik
