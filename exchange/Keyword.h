// A keyword of the writer's own, such as "lg" or "cn0 ": known when the
// program is built, and checked then to be printable ASCII, so that a line
// begun with it may be written without being looked at (see OutputLine).
#pragma once

#include <string_view>

namespace tarvik {

class Keyword {
public:
    // consteval: a keyword is a literal, never a text that reached the
    // program at run time.
    consteval Keyword(const char* text) : text_(text) {
        for (const char c : text_) {
            if (c < 0x20 || c > 0x7E) throw "a keyword is printable ASCII";
        }
    }
    constexpr std::string_view Text() const { return text_; }

private:
    std::string_view text_;
};

}  // namespace tarvik
