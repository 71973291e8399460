// Assembles one output line: a keyword, then operands separated by one space,
// reals in the exchange file's locale-free format.
#pragma once

#include <charconv>
#include <string>
#include <string_view>

#include "JwwGaibu.h"
#include "MyFunc.h"

namespace tarvik {

class OutputLine {
public:
    explicit OutputLine(std::string_view keyword = {}) { Append(keyword); }

    // The first operand follows the keyword directly: keywords that need a
    // space carry it ("pt ", "lc10 "); a plain line has none.
    OutputLine& Num(double v) {
        Separate();
        char buf[32];
        Append(std::string_view(buf, FloatToChars(v, buf)));
        return *this;
    }
    OutputLine& Int(Integer v) {
        Separate();
        char buf[16];
        Append(std::string_view(buf, static_cast<size_t>(std::to_chars(buf, buf + 16, v).ptr - buf)));
        return *this;
    }
    // Layer group and layer: upper-case hexadecimal, a negative value as its
    // 32-bit two's complement.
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
        line_ += u" \"";
        line_ += text;
        return *this;
    }
    OutputLine& Raw(std::u16string_view text) {
        line_ += text;
        return *this;
    }

    std::u16string&& Take() { return std::move(line_); }

private:
    std::u16string line_;
    bool first_ = true;

    void Separate() {
        if (!first_) line_.push_back(u' ');
        first_ = false;
    }
    void Append(std::string_view ascii) {
        const size_t at = line_.size();
        line_.resize(at + ascii.size());
        for (size_t k = 0; k < ascii.size(); ++k) line_[at + k] = static_cast<char16_t>(ascii[k]);
    }
};

}  // namespace tarvik
