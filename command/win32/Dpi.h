// The dialog is designed in pixels at 96 DPI; on every other screen each
// length is scaled by the window's DPI with one rounding rule. The DPI
// functions of newer Windows are looked up at run time, so that the program
// still starts where they are missing.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace tarvik {

inline constexpr UINT kDesignDpi = 96;

// A design length in pixels at `dpi`, rounded to the nearest pixel.
inline int Scaled(int designPixels, UINT dpi) {
    return MulDiv(designPixels, static_cast<int>(dpi), static_cast<int>(kDesignDpi));
}

// Declares the process per-monitor DPI aware (V2, else V1, else system
// aware) where the manifest was not honoured; harmless where it was.
void DeclareDpiAwareness();

// The DPI of the window's monitor; the screen's where Windows cannot tell.
UINT WindowDpi(HWND hwnd);

// Keeps Windows from re-laying out the dialog or its controls by itself on a
// DPI change: the dialog does that with its own design.
void TakeOverDpiChanges(HWND dialog);
void TakeOverDpiChangesOfControl(HWND control);

}  // namespace tarvik
