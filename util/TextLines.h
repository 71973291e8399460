// Splitting a decoded text file into lines, as both the exchange file and the
// settings file are read: a NUL ends the text; lines end at CR LF, at a lone
// CR or at a lone LF; a break at the very end makes no extra empty line.
#pragma once

#include <string_view>

namespace tarvik {

template <typename F>
void ForEachTextLine(std::u16string_view text, F&& apply) {
    const size_t nul = text.find(u'\0');
    if (nul != std::u16string_view::npos) text = text.substr(0, nul);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = start;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
        apply(text.substr(start, end - start));
        if (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n') ++end;
        start = end + 1;
    }
}

}  // namespace tarvik
