#include "CaptionLayout.h"

#include <optional>

namespace tarvik {

namespace {

constexpr char16_t kEllipsis = u'\u2026';

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// The first `n` code units of `s`, a surrogate pair kept whole or left out.
std::u16string_view Head(std::u16string_view s, size_t n) {
    if (n > 0 && n < s.size() && IsHighSurrogate(s[n - 1])) --n;
    return s.substr(0, n);
}

struct Fitter {
    double width, gap, kindWidth;
    const MeasureText& measure;

    // The rows for `text` whose number is [at, end), if they hold it.
    std::optional<std::vector<CaptionRow>> Rows(const std::u16string& text, size_t at,
                                                size_t end) const {
        const double whole = measure(text);
        if (whole + gap + kindWidth <= width) return std::vector<CaptionRow>{{text, true}};
        if (whole <= width) return std::vector<CaptionRow>{{u"", true}, {text, false}};
        // Two rows: the longest first row the width holds, broken where a
        // line may break and outside the number; the rest beside the kind.
        std::vector<size_t> breaks;
        for (size_t k = 1; k < text.size(); ++k) {
            if ((k <= at || k >= end) && MayBreakBefore(text, k)) breaks.push_back(k);
        }
        size_t lo = 0, hi = breaks.size();  // breaks[0, lo) hold the first row
        while (lo < hi) {
            const size_t mid = (lo + hi) / 2;
            if (measure(std::u16string_view(text).substr(0, breaks[mid])) <= width) {
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        if (lo == 0) return std::nullopt;
        const size_t k = breaks[lo - 1];
        const std::u16string tail = text.substr(k);
        if (measure(tail) + gap + kindWidth > width) return std::nullopt;
        return std::vector<CaptionRow>{{text.substr(0, k), false}, {tail, true}};
    }
};

}  // namespace

CaptionLayout LayCaption(const PreviewCaption& caption, double width, double gap,
                         const MeasureText& measure) {
    const std::u16string_view text(caption.text);
    const size_t at = std::min(caption.numberAt, text.size());
    const size_t end = std::min(at + caption.numberSize, text.size());
    const std::u16string_view prefix = text.substr(0, at), number = text.substr(at, end - at),
                              suffix = text.substr(end);
    const Fitter fit{width, gap, measure(caption.kind), measure};

    // The prefix and suffix shortened a character at a time, the longer
    // first, until the rows hold the text.
    size_t p = prefix.size(), s = suffix.size();
    for (;;) {
        std::u16string shown(Head(prefix, p));
        if (shown.size() < prefix.size()) shown += kEllipsis;
        const size_t numberAt = shown.size();
        shown += number;
        const size_t numberEnd = shown.size();
        shown += Head(suffix, s);
        if (Head(suffix, s).size() < suffix.size()) shown += kEllipsis;
        if (auto rows = fit.Rows(shown, numberAt, numberEnd)) return {std::move(*rows), shown};
        if (p == 0 && s == 0) {
            // Not even the number fits: it stands alone under the kind.
            return {{{u"", true}, {std::u16string(number), false}}, std::u16string(number)};
        }
        if (p >= s) {
            p = Head(prefix, p - 1).size();
        } else {
            s = Head(suffix, s - 1).size();
        }
    }
}

}  // namespace tarvik
