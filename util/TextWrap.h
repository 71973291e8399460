// A text laid out in lines for a box of a given width, broken only where the
// text allows: at a space or a zero-width space (both dropped at the break),
// and always at a line feed. A no-break space keeps a number with the word
// that qualifies it, so no line starts with "より" or "未満".
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

inline constexpr char16_t kBreakHere = u'\u200B';
inline constexpr char16_t kNoBreakSpace = u'\u00A0';

// The width of a line's text, in the caller's units.
using MeasureText = std::function<double(std::u16string_view)>;

// The lines, each as it reads (PlainText). A phrase wider than the box has
// lines of its own, broken between characters as a last resort.
std::vector<std::u16string> WrapPhrases(std::u16string_view text, double width,
                                        const MeasureText& measure);

// The text as it reads: no break marks, no-break spaces as spaces.
std::u16string PlainText(std::u16string_view text);

}  // namespace tarvik
