/*
 * Works on text as UTF-16 code units, so a position may fall inside a surrogate pair. Searching
 * and cutting turn out-of-range input into -1, a clamped start or an empty text. The cell
 * measurement classifies one unit at a time and joins a pair into a single full cell.
 */
#include "TextCells.h"

#include <algorithm>
#include <cstring>

namespace tarvik {

int TextLength(std::u16string_view s) { return static_cast<int>(s.size()); }

// The index must lie within the text; unlike TextTail and TextMid, nothing is clamped here.
std::u16string CharAt(std::u16string_view s, int index) {
    return std::u16string(1, s[static_cast<size_t>(index)]);
}

int TextPos0(std::u16string_view part, std::u16string_view s) {
    if (part.empty()) return -1;
    const size_t pos = s.find(part);
    return pos == std::u16string_view::npos ? -1 : static_cast<int>(pos);
}

std::u16string TextTail(std::u16string_view s, int index) {
    if (index < 0) index = 0;
    if (static_cast<size_t>(index) >= s.size()) return {};
    return std::u16string(s.substr(static_cast<size_t>(index)));
}

std::u16string TextMid(std::u16string_view s, int index, int count) {
    if (index < 0) index = 0;
    if (static_cast<size_t>(index) >= s.size() || count <= 0) return {};
    return std::u16string(s.substr(static_cast<size_t>(index), static_cast<size_t>(count)));
}

std::u16string StripSpaces(std::u16string_view s) {
    std::u16string out;
    for (const char16_t c : s) {
        if (!IsStrippedSpace(c)) out.push_back(c);
    }
    return out;
}

// Compares whole texts in code-unit order, so pass a single unit; an empty text gives false.
bool IsHalfWidthChar(std::u16string_view s) {
    return (s >= u" " && s <= u"~") || (s >= u"\uFF61" && s <= u"\uFF9F");
}

int SurrogateKind(std::u16string_view s) {
    const char16_t c = s[0];
    if (c >= 0xD800 && c <= 0xDBFF) return 1;
    if (c >= 0xDC00 && c <= 0xDFFF) return 2;
    return 0;
}

// With width 10 and spacing 2, "A" adds 6 and a kanji or a surrogate pair 12. A lone surrogate
// also counts as a full cell.
double TextLengthUnits(std::u16string_view s, double width, double spacing) {
    double total = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const std::u16string_view unit = s.substr(i, 1);
        if (IsHalfWidthChar(unit)) {
            total += width / 2 + spacing / 2;
        } else if (SurrogateKind(unit) == 1 && i + 1 < s.size() &&
                   SurrogateKind(s.substr(i + 1, 1)) == 2) {
            total += width + spacing;
            ++i;
        } else {
            total += width + spacing;
        }
    }
    return total;
}

// The buffer needs room for s.size() + 1 units.
void TextToWideBuffer(char16_t* buffer, std::u16string_view s) {
    std::memcpy(buffer, s.data(), s.size() * sizeof(char16_t));
    buffer[s.size()] = 0;
}

}  // namespace tarvik
