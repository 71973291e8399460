// The preview pane beside the dialog: a child window that paints the
// preview's shapes with GDI+, anti-aliased and double-buffered. It never
// takes the focus. What does not change between keystrokes (the sheet and
// the selection's shapes) is painted once per view and kept; a new view's
// selection is painted in short steps between the dialog's messages, the
// figure first. Along the sheet's bottom edge a caption shows the answer's
// value text and its text kind in the dialog's own font.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BaseWindow.h"
#include "Preview.h"
#include "Shapes.h"

namespace tarvik {

class FontFamilies;

class PreviewPane : public BaseWindow<PreviewPane> {
public:
    PreviewPane();
    ~PreviewPane();
    PreviewPane(const PreviewPane&) = delete;
    PreviewPane& operator=(const PreviewPane&) = delete;

    // `face` draws the pane's own words; `background` is the dialog's.
    HWND Create(HWND parent, const std::wstring& face, COLORREF background);
    // The preview changed: paint it now, before the next keystroke lands.
    void Show(const Preview& preview);
    void SetDpi(UINT dpi);

    // For the tests: the sheet in the pane, the part of it the drawing is
    // fitted to and that part of the drawing, the texts as laid out, how
    // long the changes took from the keystroke to the painted pane, and the
    // longest step of painting a selection.
    std::string Report() const;
    void ChangeStarted();

private:
    friend class BaseWindow<PreviewPane>;
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OutOfMemory(UINT msg);
    void Paint(HDC dc);
    // A new view: the sheet alone, its selection to be painted in steps.
    void StartBase(HDC dc, int width, int height);
    // One step of the selection, as long as the dialog can wait.
    void ContinueBase();
    void PaintOverlay(HDC dc, int width, int height);
    RECT Sheet(int width, int height) const;
    RECT Drawing(const RECT& sheet) const;  // the sheet above the caption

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
    UINT baseDpi_ = 0;  // 0: nothing kept
    // How far a new view's selection has come.
    enum class Stage { Begin, Scan, Choose, Paint, Done } stage_ = Stage::Begin;
    std::vector<uint32_t> shown_;  // reused between views
    size_t painted_ = 0, leftOut_ = 0;

    LARGE_INTEGER changeStart_{};
    std::vector<double> changeMs_;
    double longestStepMs_ = 0;
    std::vector<std::u16string> laidOut_;  // the texts' lines, for the report
    void LaidOut(std::u16string line);
};

}  // namespace tarvik
