// Which font face can draw the dialog's labels. They are designed in Tahoma,
// whose Japanese characters Windows draws through its font links; where
// neither the face nor a face linked to it has a label's characters, the
// labels would show as boxes, and another face is taken.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

// `designed` when it draws every character of `texts`; else the system's
// message font, else an installed Japanese UI font that does; else
// `designed` all the same.
std::wstring FaceThatDraws(std::wstring_view designed, BYTE charset,
                           const std::vector<std::wstring_view>& texts);

}  // namespace tarvik
