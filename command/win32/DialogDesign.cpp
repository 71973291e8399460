/*
 * Stateless Win32 helpers for the dialog: window text, font creation and measuring, rectangle
 * scaling, and a lookup in the manifest resource. The caller owns the font that MakeFont returns
 * and must delete it.
 */
#include "DialogDesign.h"

#include <algorithm>

#include "Dpi.h"

namespace tarvik::dialog {

std::u16string Text(HWND hwnd) {
    const int n = GetWindowTextLengthW(hwnd);
    // One extra element holds the terminating null that GetWindowTextW writes; the resize below
    // drops it.
    std::wstring buf(static_cast<size_t>(n) + 1, L'\0');
    GetWindowTextW(hwnd, buf.data(), n + 1);
    buf.resize(static_cast<size_t>(n));
    return std::u16string(buf.begin(), buf.end());
}

void SetText(HWND hwnd, const std::u16string& text) { SetWindowTextW(hwnd, W(text.c_str())); }

HFONT MakeFont(std::wstring_view face, int height, BYTE charset, BYTE pitch) {
    LOGFONTW lf{};
    // A negative height asks for character height, without internal leading, so 13 means a
    // 13-pixel em.
    lf.lfHeight = -height;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = charset;
    lf.lfPitchAndFamily = pitch;
    // Stops one short of LF_FACESIZE, so the zeroed structure keeps its terminator.
    face.copy(lf.lfFaceName, std::min<size_t>(face.size(), LF_FACESIZE - 1));
    return CreateFontIndirectW(&lf);
}

// The size of a text in a font, in pixels.
SIZE TextSize(HWND hwnd, HFONT font, std::u16string_view text) {
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, W(text), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return size;
}

// A caption as it is shown: its mnemonic's "&" is no glyph.
std::u16string Shown(std::u16string_view caption) {
    std::u16string shown(caption);
    std::erase(shown, u'&');
    return shown;
}

// The text of an element of the program's own manifest, as Windows reads it.
std::string ManifestValue(std::string_view element) {
    const HRSRC res = FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    const HGLOBAL data = res ? LoadResource(nullptr, res) : nullptr;
    if (!data) return {};
    const std::string_view manifest(static_cast<const char*>(LockResource(data)),
                                    SizeofResource(nullptr, res));
    const size_t open = manifest.find("<" + std::string(element));
    // Skipping to '>' passes over attributes: <a b="c">true</a> yields "true". A failed find gives
    // npos, which makes the later finds fail too, so one check suffices.
    const size_t start = manifest.find('>', open);
    const size_t end = manifest.find("</" + std::string(element), start);
    if (open == manifest.npos || start == manifest.npos || end == manifest.npos) return {};
    return std::string(manifest.substr(start + 1, end - start - 1));
}

// Scales edges, not width and height, so rectangles sharing an edge still meet after scaling.
RECT ScaledRect(const RECT& r, UINT dpi) {
    return RECT{Scaled(r.left, dpi), Scaled(r.top, dpi), Scaled(r.right, dpi),
                Scaled(r.bottom, dpi)};
}

}  // namespace tarvik::dialog
