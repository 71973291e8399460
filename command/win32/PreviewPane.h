// The preview pane beside the dialog: a child window that paints the
// preview's shapes with GDI+, anti-aliased and double-buffered. It never
// takes the focus. What does not change between keystrokes (the sheet and
// the selection's shapes) is painted once per view and kept; a new view's
// selection is painted in steps between the dialog's messages, each ended by
// the clock, the figure first, the last view's picture moved and scaled to
// the new one until then. The wheel zooms about the pointer, a drag pans, a
// double-click fits the figure again (PreviewLook). Along the sheet's bottom
// edge a caption shows the answer's value text and its text kind in the
// dialog's own font; above it, the messages and notes have a band of their
// own, and the drawing is fitted above that, so no word covers the figure or
// the picked points.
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
#include "CaptionLayout.h"
#include "Preview.h"
#include "PreviewLook.h"
#include "Shapes.h"

namespace tarvik {

class FontFamilies;
class Words;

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
    // Back to the preview's own frame.
    void Fit();

    // For the tests: the sheet in the pane, the part of it the drawing is
    // fitted to and that part of the drawing, the texts as laid out, how
    // long the changes took from the keystroke to the painted pane, how long
    // each step of painting a selection took, and each zoom, pan and fit.
    std::string Report() const;
    void ChangeStarted();
    // For the tests: every message and note laid out at the pane's width,
    // with any break that falls where it should not.
    std::string WrapReport();
    // For the tests: each row of the pane's words as last painted, with its
    // baseline and the font's cell below it, in the pane's pixels.
    struct GlyphRowAt {
        RECT row;
        int baseline, descent;
        int underscoreFrom, underscoreTo;  // the columns of its first "_", or -1
    };
    const std::vector<GlyphRowAt>& GlyphRows() const { return glyphRows_; }

private:
    friend class BaseWindow<PreviewPane>;
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OutOfMemory(UINT msg);
    void Paint(HDC dc);
    // A new view: its selection to be painted in steps, the last view's
    // picture shown meanwhile.
    void StartBase(const ShapeBox& frame, const RECT& drawing);
    void PaintSheet();
    // One step of the selection, as long as the dialog can wait.
    void ContinueBase();
    // What the pane shows, and where in it.
    ShapeBox Frame() const;
    PixelRect DrawingRect() const;
    void Looked(const char* how, double x, double y, const ShapeBox& before);
    void PaintOverlay(HDC dc, int width, int height);
    RECT Sheet(int width, int height) const;
    RECT Drawing(const RECT& sheet) const;  // the sheet above the texts
    // The pane's words for the preview now, in lines for the sheet's width.
    void LayOutTexts(HDC dc, int width, int height);

    ULONG_PTR gdiplus_ = 0;
    const Preview* preview_ = nullptr;
    std::wstring face_;
    std::unique_ptr<FontFamilies> families_;
    COLORREF background_ = 0;
    UINT dpi_ = 96;
    // The pane's text heights at textDpi_, and the families they are in.
    int messagePixels_ = 13, notePixels_ = 11;
    UINT textDpi_ = 0;
    void FindFonts();

    // The kept picture of what stays, and the view it stands for; the
    // picture of that view being painted, shown when it is whole; the bare
    // sheet each starts from.
    HBITMAP base_ = nullptr, back_ = nullptr, next_ = nullptr, sheet_ = nullptr;
    UINT sheetDpi_ = 0;
    int width_ = 0, height_ = 0;
    ShapeBox baseFrame_;
    UINT baseDpi_ = 0;  // 0: nothing kept
    // How far a new view's selection has come.
    enum class Stage { Begin, Find, Paint, Done } stage_ = Stage::Done;
    std::vector<uint32_t> shown_;  // reused between views
    size_t painted_ = 0, leftOut_ = 0, nextLeftOut_ = 0;

    PreviewLook look_;
    bool dragging_ = false;
    POINT dragFrom_{};

    LARGE_INTEGER changeStart_{};
    std::vector<double> changeMs_;
    std::vector<double> stepMs_;           // each step of painting a selection
    std::vector<std::u16string> laidOut_;  // the texts' lines, for the report
    void LaidOut(std::u16string line);

    // The words as laid out for this paint, and the room they take under
    // the drawing.
    struct Texts {
        std::vector<CaptionRow> caption;
        std::u16string shown;              // the value text as the caption shows it
        std::vector<std::u16string> band;  // the message, then the notes
        size_t messageLines = 0;
        bool leftOutRow = false;  // a row for the selection left out
        float lineHeight = 0, noteHeight = 0;
        int captionHeight = 0, bandHeight = 0;
    } texts_;
    bool textsLaidOut_ = false;  // for the preview shown, at textsDpi_ and textsWidth_
    UINT textsDpi_ = 0;
    int textsWidth_ = 0;
    RECT baseDrawing_{};
    // Where the picked points, the figure and the words were painted, for
    // the report.
    std::vector<RECT> pickBoxes_, wordBoxes_;
    RECT figureBox_{};
    std::vector<GlyphRowAt> glyphRows_;
    void GlyphRow(const Words& words, const RECT& sheet, float left, float top,
                  std::u16string_view text);
    std::vector<std::string> looks_;  // for the report
};

}  // namespace tarvik
