// The preview pane beside the dialog: a child window that paints the
// preview's shapes with GDI+, anti-aliased and double-buffered. It never
// takes the focus. What does not change between keystrokes (the sheet, the
// selection's shapes, the picked points) is painted once per view and kept.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Preview.h"
#include "Shapes.h"

namespace tarvik {

class FontFamilies;

class PreviewPane {
public:
    PreviewPane();
    ~PreviewPane();
    PreviewPane(const PreviewPane&) = delete;
    PreviewPane& operator=(const PreviewPane&) = delete;

    // `face` draws the pane's own words; `background` is the dialog's.
    HWND Create(HWND parent, const std::wstring& face, COLORREF background);
    HWND Window() const { return hwnd_; }
    // The preview changed: paint it now, before the next keystroke lands.
    void Show(const Preview& preview);
    void SetDpi(UINT dpi);

    // For the tests: the sheet in the pane, the part of the drawing fitted
    // to it, and how long the changes took from the keystroke to the
    // painted pane.
    std::string Report() const;
    void ChangeStarted();

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void Paint(HDC dc);
    void PaintBase(HDC dc, int width, int height);
    RECT Sheet(int width, int height) const;

    HWND hwnd_ = nullptr;
    ULONG_PTR gdiplus_ = 0;
    const Preview* preview_ = nullptr;
    std::wstring face_;
    std::unique_ptr<FontFamilies> families_;
    COLORREF background_ = 0;
    UINT dpi_ = 96;

    // The kept picture of what stays, and the view it was painted for.
    HBITMAP base_ = nullptr, back_ = nullptr;
    int width_ = 0, height_ = 0;
    ShapeBox baseFrame_;
    UINT baseDpi_ = 0;             // 0: nothing kept
    std::vector<uint32_t> shown_;  // reused between views

    LARGE_INTEGER changeStart_{};
    std::vector<double> changeMs_;
};

}  // namespace tarvik
