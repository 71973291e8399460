// The dialog laid out at a DPI: its fonts, its controls' places, its icons.

#include <algorithm>

#include "DialogDesign.h"
#include "Dpi.h"
#include "LabelFont.h"
#include "Win32Window.h"
// The window's header brings windows.h, which this needs first.
#include <commctrl.h>

namespace tarvik {

using namespace dialog;

HFONT Win32Window::ButtonFont(UINT dpi) const {
    // The caption with room beside it for the focus rectangle: a pixel
    // smaller where the face's metrics at this DPI leave too little.
    const std::u16string caption = Shown(kPreviewCaption);
    const int room = Scaled(kPreviewButtonWidth, dpi) - Scaled(kButtonCaptionRoom, dpi);
    for (int height = Scaled(kButtonFontHeight, dpi);; --height) {
        HFONT font = MakeFont(smallFace_, height, SHIFTJIS_CHARSET, FIXED_PITCH | FF_MODERN);
        if (height <= kSmallestButtonFont || TextSize(hwnd_, font, caption).cx <= room) return font;
        DeleteObject(font);
    }
}

void Win32Window::MakeFonts(UINT dpi) {
    if (font_ && dpi == fontDpi_) return;
    fontDpi_ = dpi;
    // The new fonts first: the controls let go of the old ones before those
    // are deleted.
    const auto whole = [](std::wstring_view face, int height, BYTE charset, BYTE pitch) {
        const auto make = [&](int h) { return MakeFont(face, h, charset, pitch); };
        return make(WholeGlyphsHeight(height, make));
    };
    HFONT font =
        whole(face_, Scaled(kFontHeight, dpi), DEFAULT_CHARSET, DEFAULT_PITCH | FF_DONTCARE);
    HFONT small =
        whole(smallFace_, Scaled(kSmallFontHeight, dpi), SHIFTJIS_CHARSET, FIXED_PITCH | FF_MODERN);
    HFONT button = ButtonFont(dpi);
    const HFONT old[] = {font_, smallFont_, buttonFont_};
    font_ = font;
    smallFont_ = small;
    inkBelow_[0] = InkBelowCell(font);
    inkBelow_[1] = InkBelowCell(small);
    buttonFont_ = button;
    for (const Placed& p : placed_) {
        SendMessageW(p.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(p.kind)), FALSE);
    }
    if (tooltip_) {
        SendMessageW(tooltip_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, Scaled(kTooltipWidth, dpi));
    }
    for (HFONT f : old) {
        if (f) DeleteObject(f);
    }
}

void Win32Window::LayOut(UINT dpi) {
    dpi_ = dpi;
    pane_.SetDpi(dpi);
    MakeFonts(dpi);
    SetIcons(dpi);
    for (const Placed& p : placed_) {
        RECT r = ScaledRect(p.design, dpi);
        if (p.kind == Kind::Label || p.kind == Kind::SmallLabel) {
            // A text never wider than its label: fonts do not scale exactly.
            // Nor lower than the font's cell, or its descenders are cut.
            // A label with an access key shows no "&".
            const bool prefix = !(GetWindowLongW(p.hwnd, GWL_STYLE) & SS_NOPREFIX);
            const std::u16string caption = Text(p.hwnd);
            const SIZE text = TextSize(hwnd_, FontOf(p.kind), prefix ? Shown(caption) : caption);
            r.right = std::max<LONG>(r.right, r.left + text.cx);
            r.bottom = std::max<LONG>(
                r.bottom, r.top + text.cy + (p.kind == Kind::Label ? inkBelow_[0] : inkBelow_[1]));
        }
        SetWindowPos(p.hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        if (p.kind == Kind::Combo) FitComboField(p, dpi);
        InvalidateRect(p.hwnd, nullptr, TRUE);
    }
    SizeToDesign();
}

void Win32Window::SizeToDesign() {
    // The frame as it is drawn now (its caption follows the DPI by itself)
    // around the client area of the design, with the pane when it is shown.
    RECT window{}, client{};
    GetWindowRect(hwnd_, &window);
    GetClientRect(hwnd_, &client);
    const int frameWidth = window.right - window.left - client.right;
    const int frameHeight = window.bottom - window.top - client.bottom;
    const int width = kClientWidth + (form_.PreviewShown ? kPaneSize : 0);
    SetWindowPos(hwnd_, nullptr, 0, 0, Scaled(width, dpi_) + frameWidth,
                 Scaled(kClientHeight + kStyleStrip, dpi_) + frameHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::SetIcons(UINT dpi) {
    // The program's icon in the caption and on the task bar, drawn for the
    // sizes at this DPI.
    constexpr int kProgramIcon = 1;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    HICON icons[2] = {};
    const int sizes[2] = {Scaled(16, dpi), Scaled(32, dpi)};
    const WPARAM kinds[2] = {ICON_SMALL, ICON_BIG};
    for (int k = 0; k < 2; ++k) {
        icons[k] = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kProgramIcon),
                                                 IMAGE_ICON, sizes[k], sizes[k], 0));
        SendMessageW(hwnd_, WM_SETICON, kinds[k], reinterpret_cast<LPARAM>(icons[k]));
        if (icons_[k]) DestroyIcon(icons_[k]);
        icons_[k] = icons[k];
    }
}

void Win32Window::FitComboField(const Placed& p, UINT dpi) {
    // The field's height follows its font and edges, which do not scale
    // alike; it is made the design's field height scaled.
    if (dpi == kDesignDpi) return;
    const int want = Scaled(designComboField_, dpi);
    // Corrected by what comes out: not every list reports back the height it
    // was given.
    auto item = SendMessageW(p.hwnd, CB_GETITEMHEIGHT, WPARAM(-1), 0);
    for (int attempt = 0; attempt < 3; ++attempt) {
        RECT r{};
        GetWindowRect(p.hwnd, &r);
        const int off = want - (r.bottom - r.top);
        if (off == 0) break;
        item += off;
        SendMessageW(p.hwnd, CB_SETITEMHEIGHT, WPARAM(-1), item);
    }
}

}  // namespace tarvik
