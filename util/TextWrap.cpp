#include "TextWrap.h"

#include <algorithm>

namespace tarvik {

namespace {

constexpr std::u16string_view kClosing =
    u"」』）)］]｝}〉》】〕〙〗’”、。，．,.・：；:;？！?!ー～…‥ゝゞヽヾ々";
constexpr std::u16string_view kSmallKana = u"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ";
constexpr std::u16string_view kOpening = u"「『（(［[｛{〈《【〔〘〖‘“";

bool IsBreak(char16_t c) { return c == u' ' || c == kBreakHere || c == u'\n'; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The end of the phrase that starts at `k`: the next break the line rules
// allow, or a line feed.
size_t PhraseEnd(std::u16string_view text, size_t k) {
    size_t end = k;
    for (;; ++end) {
        while (end < text.size() && !IsBreak(text[end])) ++end;
        if (end >= text.size() || text[end] == u'\n') return end;
        // A break between a bracket and what it holds is no break.
        const bool closes = end + 1 < text.size() && NoLineStart(text[end + 1]);
        const bool opens = end > k && NoLineEnd(text[end - 1]);
        if (!closes && !opens) return end;
    }
}

// Breaks a phrase too wide for any line between its characters.
void SplitWide(std::u16string phrase, double width, const MeasureText& measure,
               std::vector<std::u16string>& lines) {
    while (!phrase.empty()) {
        size_t n = 1;
        while (n < phrase.size() && measure(std::u16string_view(phrase).substr(0, n + 1)) <= width)
            ++n;
        // Back to where the line rules let it break; where none does, it
        // breaks where it must, but a surrogate pair stays whole.
        size_t at = n;
        while (at > 1 && at < phrase.size() && !MayBreakBefore(phrase, at)) --at;
        if (at < phrase.size() && !MayBreakBefore(phrase, at)) {
            at = n;
            if (at < phrase.size() && IsLowSurrogate(phrase[at])) ++at;
        }
        lines.push_back(phrase.substr(0, at));
        phrase.erase(0, at);
    }
}

}  // namespace

bool NoLineStart(char16_t c) {
    return kClosing.find(c) != kClosing.npos || kSmallKana.find(c) != kSmallKana.npos;
}

bool NoLineEnd(char16_t c) { return kOpening.find(c) != kOpening.npos; }

bool MayBreakBefore(std::u16string_view text, size_t at) {
    if (at == 0 || at >= text.size()) return true;
    return !IsLowSurrogate(text[at]) && !NoLineStart(text[at]) && !NoLineEnd(text[at - 1]);
}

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
        const size_t end = PhraseEnd(text, k);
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

std::u16string WrapFault(std::u16string_view text, const std::vector<std::u16string>& lines,
                         double width, const MeasureText& measure) {
    // The text as it reads, and where in it each phrase starts.
    std::u16string plain;
    std::vector<size_t> starts{0};
    for (size_t k = 0; k <= text.size();) {
        const size_t end = PhraseEnd(text, k);
        plain += PlainText(text.substr(k, end - k));
        if (end < text.size()) {
            if (text[end] != kBreakHere) plain += text[end];
            starts.push_back(plain.size());
        }
        k = end + 1;
    }
    auto isStart = [&](size_t at) { return std::binary_search(starts.begin(), starts.end(), at); };
    size_t at = 0;
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::u16string& line = lines[n];
        const std::u16string quoted = u"「" + line + u"」";
        if (line.size() > 1 && measure(line) > width) return quoted + u" is too wide";
        if (n > 0) {
            // What a break drops: the spaces round it and one line feed.
            while (at < plain.size() && plain[at] == u' ') ++at;
            if (at < plain.size() && plain[at] == u'\n') ++at;
            while (at < plain.size() && plain[at] == u' ') ++at;
            if (!isStart(at)) {
                // Inside a phrase only when the phrase is wider than a line.
                const size_t from = *(std::upper_bound(starts.begin(), starts.end(), at) - 1);
                const auto next = std::upper_bound(starts.begin(), starts.end(), at);
                size_t to = next == starts.end() ? plain.size() : *next;
                while (to > from && IsBreak(plain[to - 1])) --to;
                const std::u16string_view phrase =
                    std::u16string_view(plain).substr(from, to - from);
                if (measure(phrase) <= width) return quoted + u" starts inside a phrase";
                if (!MayBreakBefore(plain, at)) return quoted + u" breaks against the line rules";
            }
        }
        if (plain.compare(at, line.size(), line) != 0) return quoted + u" is not the text";
        at += line.size();
    }
    while (at < plain.size() && IsBreak(plain[at])) ++at;
    return at == plain.size() ? std::u16string() : u"the text is cut after " + plain.substr(0, at);
}

}  // namespace tarvik
