// Which font face can draw the dialog's labels. They are designed in Tahoma,
// whose Japanese characters Windows draws through its font links; where
// neither the face nor a face linked to it has a label's characters, the
// labels would show as boxes, and another face is taken.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

// `designed` when it draws every character of `texts`; else the system's
// message font, else an installed Japanese UI font that does; else
// `designed` all the same.
std::wstring FaceThatDraws(std::wstring_view designed, BYTE charset,
                           const std::vector<std::wstring_view>& texts);

// The text height (the em, in pixels) nearest `height`, and not above it
// where it can, at which a face draws every glyph whole inside its cell:
// hinted at some sizes, a face may draw its underscore below the cell, where
// every control cuts it off, or not at all.
// `make` makes the font at a height.
int WholeGlyphsHeight(int height, const std::function<HFONT(int)>& make);
// How many pixel rows the font's descenders reach below its cell, where no
// height draws them within it; a label is as much taller.
inline constexpr int kNotWhole = -1;
int InkBelowCell(HFONT font);

}  // namespace tarvik
