// Assembles one output line in UTF-8: a keyword, then operands separated by
// one space, reals in the exchange file's locale-free format. The reals are
// kept as numbers with their places in the line and written when the line
// is appended, straight into the buffer.
#pragma once

#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "HostRules.h"
#include "Keyword.h"
#include "MemLines.h"
#include "MyFunc.h"
#include "Unicode.h"

namespace tarvik {

class OutputLine {
public:
    // A line of numbers alone, or one that begins with a keyword.
    OutputLine() = default;
    // A keyword's operands follow after a space, unless its own value comes
    // first, glued to the word ("lc" + 10, then " " + the solid colour).
    explicit OutputLine(const Keyword& keyword) {
        Append(keyword.Text());
        first_ = keyword.GluedValue() != Glued::None;
    }
    OutputLine(const OutputLine&) = delete;
    OutputLine& operator=(const OutputLine&) = delete;

    // A plain line's first number comes first, without a space.
    OutputLine& Num(double v) {
        Separate();
        if (numberCount_ < kMaxNumbers) {
            numbers_[numberCount_++] = {v, Text().size()};
            return *this;
        }
        char buf[kFloatCharsRoom];
        Append(std::string_view(buf, FloatToChars(v, buf)));
        return *this;
    }
    OutputLine& Int(Integer v) {
        Separate();
        char buf[16];
        Append(
            std::string_view(buf, static_cast<size_t>(std::to_chars(buf, buf + 16, v).ptr - buf)));
        return *this;
    }
    // Layer group and layer (0 to 15, which S_LGrp and S_Lay make sure of):
    // upper-case hexadecimal.
    OutputLine& Hex(Integer v) {
        char buf[16];
        const auto res = std::to_chars(buf, buf + 16, static_cast<uint32_t>(v), 16);
        for (char* p = buf; p < res.ptr; ++p) {
            if (*p >= 'a' && *p <= 'f') *p = static_cast<char>(*p - 'a' + 'A');
        }
        Append(std::string_view(buf, static_cast<size_t>(res.ptr - buf)));
        return *this;
    }
    // A text after one space and a double quote, to the end of the line.
    OutputLine& Quoted(std::u16string_view text) {
        Append(" \"");
        return Raw(text);
    }
    OutputLine& Raw(std::u16string_view text) {
        Append(Utf16ToUtf8(text));
        plain_ = false;
        return *this;
    }

    // Whether the line holds only what this class writes itself (keywords,
    // numbers, separators): ASCII without control characters, so nothing a
    // caller's text could bring in.
    bool Plain() const { return plain_; }

    // The line without its numbers, and the numbers with where they go.
    std::string_view Text() const {
        return long_.empty() ? std::string_view(short_, size_) : std::string_view(long_);
    }
    std::span<const PlacedNumber> Numbers() const { return {numbers_.data(), numberCount_}; }

    // Appends the line to the buffer as line number `count`, written in
    // place; a line that is not plain is then looked at as the buffer does.
    void AppendTo(TMemLines& mem, size_t count) const {
        const std::string_view text = Text();
        char* const line = mem.Room(LineRoom(text.size(), numberCount_), count);
        const size_t size = WriteLine(text, Numbers(), line);
#ifdef TARVIK_CHECK_CONTRACTS
        if (plain_) CheckPlain(std::string_view(line, size));
#endif
        plain_ ? mem.Commit(size) : mem.CommitChecked(size);
    }

private:
#ifdef TARVIK_CHECK_CONTRACTS
    // A plain line is appended unlooked-at: in the checking build, one that
    // is not printable ASCII stops the program where it was made.
    static void CheckPlain(std::string_view line) {
        for (const char c : line) {
            if (c < 0x20 || c > 0x7E) {
                std::fprintf(stderr, "OutputLine: a plain line holds byte %d\n", c);
                std::abort();
            }
        }
    }
#endif
    // Most lines fit the inline buffer, so that assembling one costs no
    // allocation; a long text moves the line to the heap.
    static constexpr size_t kInline = 160;
    // More numbers than any command writes; more would be written at once.
    static constexpr size_t kMaxNumbers = 12;
    char short_[kInline];
    size_t size_ = 0;
    std::string long_;
    bool first_ = true;
    bool plain_ = true;
    std::array<PlacedNumber, kMaxNumbers> numbers_;
    size_t numberCount_ = 0;

    void Separate() {
        if (!first_) {
            if (long_.empty() && size_ < kInline) {
                short_[size_++] = ' ';
            } else {
                Append(" ");
            }
        }
        first_ = false;
    }
    void Append(std::string_view s) {
        if (long_.empty() && size_ + s.size() <= kInline) {
            s.copy(short_ + size_, s.size());
            size_ += s.size();
            return;
        }
        if (long_.empty()) long_.assign(short_, size_);
        long_.append(s);
    }
};

}  // namespace tarvik
