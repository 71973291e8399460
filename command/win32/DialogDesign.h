// The dialog's design at 96 DPI, and the small Win32 helpers that its
// wiring, its layout and its layout report share.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <string_view>

#include "Unit1.h"

namespace tarvik::dialog {

// The design, in pixels at 96 DPI.
inline constexpr int kClientWidth = 324;
inline constexpr int kClientHeight = 336;
inline constexpr int kBottomPanel = 41;
inline constexpr int kMainPanel = kClientHeight - kBottomPanel;
inline constexpr int kLabelHeight = 16;
inline constexpr int kFontHeight = 13;
inline constexpr int kSmallFontHeight = 11;
// The preview button: the free space beside Cancel is narrow, so its caption
// is smaller, with this much room beside it (both sides together).
inline constexpr int kPreviewButtonWidth = 86;
inline constexpr int kButtonFontHeight = 10;
inline constexpr int kButtonCaptionRoom = 14;
inline constexpr int kSmallestButtonFont = 7;
inline constexpr int kEditHeight = 24;
inline constexpr int kCheckHeight = 17;
inline constexpr int kDropDownHeight = 240;  // the list that drops down with the field
// The preview pane: a square as tall as the dialog, to the right of it.
inline constexpr int kPaneSize = kClientHeight;
inline constexpr int kPreviewButton = 3000;
// The named styles' strip below the bottom panel: the window is taller by it,
// and nothing above it moves.
inline constexpr int kStyleStrip = 30;
inline constexpr int kStyleBoxId = 3001;
inline constexpr int kStyleSaveId = 3002;
inline constexpr int kStyleDeleteId = 3003;
// How wide a tooltip's lines may run before they wrap.
inline constexpr int kTooltipWidth = 360;

inline constexpr COLORREF kMoneyGreen = RGB(192, 220, 192);
inline constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
inline constexpr DWORD kDialogExStyle = WS_EX_APPWINDOW;  // a button on the task bar
inline constexpr UINT kReportMessage = WM_APP + 1;
inline constexpr UINT kReportDpi = 144;      // the other monitor of the layout report
inline constexpr UINT kReportDpiAt144 = 96;  // ...when the first monitor has 144 DPI

inline constexpr std::wstring_view kFace = L"Tahoma";
inline constexpr std::wstring_view kSmallFace =
    L"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF";  // ＭＳ ゴシック

struct LabelDesign {
    const char16_t* text;
    int x, y;
    bool small = false;
};
inline constexpr LabelDesign kLabels[] = {
    {u"始点", 8, 8},
    {u"終点", 8, 32},
    {u"（線矢印）", 8, 52, true},
    {kLabelArrowLength.data(), 8, 68},
    {kUnitPaperMillimetres.data(), 82, 68},
    {kLabelArrowAngle.data(), 8, 92},
    {kUnitDegrees.data(), 88, 92},
    {kLabelMarkerScale.data(), 8, 116},
    {u"（点マーカ　線矢印を除く）", 128, 116},
    {u"寸法値の文字種", 136, 8},
    {u"接頭文字", 136, 60},
    {u"接尾文字", 136, 84},
    {u"寸法値の精度（四捨五入）", 8, 140},
    {u"寸法値の単位", 8, 160},
    {kLabelTextDistance.data(), 8, 208},
    {kLabelGap.data(), 8, 232},
    {kLabelOvershoot.data(), 8, 256},
    {kUnitPaperMillimetres.data(), 258, 208},
    {kUnitPaperMillimetres.data(), 258, 232},
    {kUnitPaperMillimetres.data(), 258, 256},
};
inline constexpr const char16_t* kOkCaption = u"ＯＫ (&Y)";
inline constexpr const char16_t* kCancelCaption = u"キャンセル (&N)";
inline constexpr const char16_t* kPreviewCaption = u"プレビュー (&P)";
// Alt and this key fit the pane's figure again, as a double-click on it
// does; no caption takes it, so it is free wherever the focus is.
inline constexpr wchar_t kFitKey = L'F';
inline constexpr const char16_t* kGroupingCaption = u"３桁毎カンマの付加";
inline constexpr const char16_t* kUnitCaption = u"単位の付加";
// Alt+T, Alt+S and Alt+D: letters no other control of the dialog takes.
inline constexpr const char16_t* kStyleLabelCaption = u"スタイル (&T)";
inline constexpr const char16_t* kStyleSaveCaption = u"保存 (&S)";
inline constexpr const char16_t* kStyleDeleteCaption = u"削除 (&D)";

inline const wchar_t* W(std::u16string_view s) {
    return reinterpret_cast<const wchar_t*>(s.data());
}
std::u16string Text(HWND hwnd);
void SetText(HWND hwnd, const std::u16string& text);
HFONT MakeFont(std::wstring_view face, int height, BYTE charset, BYTE pitch);
// The size of a text in a font, in pixels.
SIZE TextSize(HWND hwnd, HFONT font, std::u16string_view text);
inline RECT Rect(int x, int y, int w, int h) { return RECT{x, y, x + w, y + h}; }
// A caption as it is shown: its mnemonic's "&" is no glyph.
std::u16string Shown(std::u16string_view caption);
// The text of an element of the program's own manifest, as Windows reads it.
std::string ManifestValue(std::string_view element);
RECT ScaledRect(const RECT& r, UINT dpi);

}  // namespace tarvik::dialog
