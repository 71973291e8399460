#include "TextWrap.h"

namespace tarvik {

namespace {

bool IsBreak(char16_t c) { return c == u' ' || c == kBreakHere || c == u'\n'; }

// Breaks a phrase too wide for any line between its characters.
void SplitWide(std::u16string phrase, double width, const MeasureText& measure,
               std::vector<std::u16string>& lines) {
    while (!phrase.empty()) {
        size_t n = 1;
        while (n < phrase.size() && measure(std::u16string_view(phrase).substr(0, n + 1)) <= width)
            ++n;
        // A surrogate pair stays whole.
        if (n < phrase.size() && phrase[n] >= 0xDC00 && phrase[n] <= 0xDFFF) ++n;
        lines.push_back(phrase.substr(0, n));
        phrase.erase(0, n);
    }
}

}  // namespace

std::u16string PlainText(std::u16string_view text) {
    std::u16string plain;
    plain.reserve(text.size());
    for (const char16_t c : text) {
        if (c == kBreakHere) continue;
        plain += c == kNoBreakSpace ? u' ' : c;
    }
    return plain;
}

std::vector<std::u16string> WrapPhrases(std::u16string_view text, double width,
                                        const MeasureText& measure) {
    std::vector<std::u16string> lines;
    std::u16string line;
    bool open = false;  // a line has begun, perhaps empty after a line feed
    size_t k = 0;
    while (k <= text.size()) {
        // The next phrase and the break after it.
        size_t end = k;
        while (end < text.size() && !IsBreak(text[end])) ++end;
        const std::u16string phrase = PlainText(text.substr(k, end - k));
        const char16_t after = end < text.size() ? text[end] : u'\n';

        if (!phrase.empty()) {
            const std::u16string joined = line + phrase;
            if (!open || measure(joined) <= width) {
                line = joined;
            } else {
                // The space that led up to this phrase is dropped at the break.
                while (!line.empty() && line.back() == u' ') line.pop_back();
                lines.push_back(line);
                line = phrase;
            }
            open = true;
            if (measure(line) > width) {
                SplitWide(line, width, measure, lines);
                line = lines.back();
                lines.pop_back();
            }
        }
        if (after == u' ' && open) line += u' ';
        if (after == u'\n') {
            while (!line.empty() && line.back() == u' ') line.pop_back();
            if (open || end < text.size()) lines.push_back(line);
            line.clear();
            open = false;
        }
        k = end + 1;
    }
    return lines;
}

}  // namespace tarvik
