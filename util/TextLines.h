// Splitting a decoded text file into lines, as both the exchange file and the
// settings file are read: a NUL ends the text; lines end at CR LF, at a lone
// CR or at a lone LF; a break at the very end makes no extra empty line.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace tarvik {

// Works on UTF-16 text and on the bytes of ASCII-compatible encodings (UTF-8,
// CP932), where CR, LF and NUL never occur inside a character.
template <typename Char, typename F>
void ForEachTextLine(std::basic_string_view<Char> text, F&& apply) {
    const size_t nul = text.find(Char(0));
    if (nul != std::basic_string_view<Char>::npos) text = text.substr(0, nul);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = start;
        while (end < text.size() && text[end] != Char('\r') && text[end] != Char('\n')) ++end;
        apply(text.substr(start, end - start));
        if (end + 1 < text.size() && text[end] == Char('\r') && text[end + 1] == Char('\n')) ++end;
        start = end + 1;
    }
}

// One stored line stays one line, and the file stays whole: CR, LF and NUL
// inside a text (a paste can bring them) would end the line early or split
// it, and SUB (Ctrl+Z) ends the file for many Windows readers, so they
// become spaces. Other control characters stay as they are.
inline constexpr unsigned kSub = 0x1A;
template <typename Char>
constexpr bool CutsTheText(Char c) {
    return c == Char('\r') || c == Char('\n') || c == Char(0) || c == Char(kSub);
}

template <typename Char>
std::basic_string<Char> OnOneLine(std::basic_string_view<Char> s) {
    std::basic_string<Char> line(s);
    for (Char& c : line) {
        if (CutsTheText(c)) c = Char(' ');
    }
    return line;
}

template <typename F>
void ForEachTextLine(std::u16string_view text, F&& apply) {
    ForEachTextLine<char16_t>(text, std::forward<F>(apply));
}

}  // namespace tarvik
