// Texts by UTF-16 code-unit position, and their length in character cells
// as the host measures them.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace tarvik {

// 0-based positions.
int TextLength(std::u16string_view s);
std::u16string CharAt(std::u16string_view s, int index);
int TextPos0(std::u16string_view part, std::u16string_view s);
std::u16string TextTail(std::u16string_view s, int index);
std::u16string TextMid(std::u16string_view s, int index, int count);
std::u16string StripSpaces(std::u16string_view s);
bool IsHalfWidthChar(std::u16string_view s);
int SurrogateKind(std::u16string_view s);
double TextLengthUnits(std::u16string_view s, double width, double spacing);
void TextToWideBuffer(char16_t* buffer, std::u16string_view s);

// The characters StripSpaces leaves out: blanks, the ideographic space and
// control characters.
inline bool IsStrippedSpace(char16_t c) { return c == u' ' || c == u'\u3000' || c < 0x20; }

// A text that holds nothing but blanks and control characters.
inline bool IsBlankText(std::u16string_view s) {
    return std::all_of(s.begin(), s.end(), IsStrippedSpace);
}

}  // namespace tarvik
