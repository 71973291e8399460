// Splits the bytes of an 8-bit exchange file into lines as it is read, piece
// by piece, sixteen bytes at a time.
#pragma once

#include <bit>
#include <string>
#include <string_view>

#include "Bytes16.h"

namespace tarvik {

// Splits the bytes of an 8-bit file (UTF-8 or the legacy code page), piece by
// piece, into lines for `sink(line, beyondAscii, carried)`: a NUL ends the
// text; lines end at CR LF, a lone CR or a lone LF, and a break at the very
// end makes no extra empty line. Every line has kPadBytes readable bytes
// after it; a line `carried` over from earlier pieces lies in the splitter's
// own buffer, valid only during the call.
template <typename Sink>
class LineSplitter {
public:
    explicit LineSplitter(Sink& sink) : sink_(sink) {}

    // False once a NUL has ended the text. The piece has kPadBytes readable
    // bytes after it.
    bool Feed(std::string_view piece) {
        if (ended_) return false;
        const char* p = piece.data();
        const char* const end = p + piece.size();
        if (lfMayFollow_ && p < end) {
            if (*p == '\n') ++p;
            lfMayFollow_ = false;
        }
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
            // The LF of a CR LF, in this piece or at the start of the next.
            if (stop == '\r') {
                if (p == end) {
                    lfMayFollow_ = true;
                } else if (*p == '\n') {
                    ++p;
                }
            }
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
    bool lfMayFollow_ = false;  // the last piece ended in the CR that ended a line
    unsigned char high_ = 0;    // bit 7: the line so far holds a byte beyond ASCII
    std::string carry_;

    // Where the line from p ends (a CR, LF or NUL), else `end`; notes a byte
    // beyond ASCII before it. Sixteen bytes at a time, reading up to 15
    // bytes past `end` (the piece's padding).
    const char* LineEnd(const char* p, const char* end) {
        for (; p < end; p += Bytes16::kSize) {
            const Bytes16 bytes(p);
            const auto left = static_cast<size_t>(end - p);
            const unsigned inPiece = left >= Bytes16::kSize ? Bytes16::kAll : (1u << left) - 1;
            const unsigned stops =
                (bytes.Equal('\n') | bytes.Equal('\r') | bytes.Equal('\0')) & inPiece;
            const unsigned before = stops ? (stops & (0u - stops)) - 1 : inPiece;
            if (bytes.High() & before) high_ = 0x80;
            if (stops) return p + std::countr_zero(stops);
        }
        return end;
    }

    // The line that ran over pieces, padded like a line within a piece.
    void EmitCarry() {
        const size_t size = carry_.size();
        carry_.append(kPadBytes, '\0');
        sink_(std::string_view(carry_.data(), size), (high_ & 0x80) != 0, true);
        carry_.clear();
    }
};

}  // namespace tarvik
