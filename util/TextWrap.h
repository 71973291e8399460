// A text laid out in lines for a box of a given width, broken only where the
// text allows: at a space or a zero-width space (both dropped at the break),
// and always at a line feed. A no-break space keeps a number with the word
// that qualifies it, so no line starts with "より" or "未満". As a Japanese
// reader expects, no line starts with a closing bracket, a small kana or a
// mark that closes a phrase, and none ends with an opening bracket.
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

// Characters a line may not start with, and those it may not end with.
bool NoLineStart(char16_t c);
bool NoLineEnd(char16_t c);
// Whether a line may break before position `at` of `text` (between two
// characters, by the rules above, never inside a surrogate pair).
bool MayBreakBefore(std::u16string_view text, size_t at);

// The lines, each as it reads (PlainText). A phrase wider than the box has
// lines of its own, broken between characters as a last resort, by the
// rules above where the box allows.
std::vector<std::u16string> WrapPhrases(std::u16string_view text, double width,
                                        const MeasureText& measure);

// The text as it reads: no break marks, no-break spaces as spaces.
std::u16string PlainText(std::u16string_view text);

// For the checks: what is wrong with `lines` as the wrapping of `text` in
// `width`; empty when every line fits, nothing is lost, and each break falls
// between phrases or, inside a phrase wider than the box, where the rules
// allow.
std::u16string WrapFault(std::u16string_view text, const std::vector<std::u16string>& lines,
                         double width, const MeasureText& measure);

}  // namespace tarvik
