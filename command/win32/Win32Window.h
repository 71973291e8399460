// The product's window: a real Win32 dialog that mirrors the plain controls of
// TForm1 to widgets and forwards every decision to it. It is laid out from
// its 96-DPI design at the DPI of the monitor it stands on, and again when it
// moves to a monitor of another scale.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "BaseWindow.h"
#include "PaneInput.h"
#include "PreviewPane.h"
#include "Unit1.h"

namespace tarvik {

class Win32Window final : public IFormWindow, public BaseWindow<Win32Window> {
public:
    Win32Window();
    ~Win32Window() override;

    // Runs the dialog modally until it closes.
    int Run(HINSTANCE instance);

    // For the tests: once shown, write the layout to `path`, lay the dialog
    // out at 144 DPI and back as a move between monitors would, and write
    // it again after each step; on closing, add what the preview pane did.
    void ReportLayoutTo(std::u16string path) { reportPath_ = std::move(path); }
    // For the tests, instead of the moves: the labels and fields ("fields")
    // or the pane's caption and notes ("pane") take a text with descenders,
    // and the report says where each one's baseline and cell are.
    void ProbeGlyphs(std::u16string what) { probe_ = std::move(what); }

    std::u16string ExecutablePath() override;
    int Left() override;
    int Top() override;
    void MoveTo(int left, int top) override;
    void FocusEdit(TEdit& edit) override;
    void ShowMessage(std::u16string_view text) override;
    bool AskYesNo(std::u16string_view text) override;
    void RepaintLabel(TLabel& label) override;
    void CloseWindow() override;

private:
    enum class Kind { Label, SmallLabel, Combo, Other, SmallButton, Pane };
    HFONT FontOf(Kind kind) const {
        return kind == Kind::SmallLabel    ? smallFont_
               : kind == Kind::SmallButton ? buttonFont_
                                           : font_;
    }
    // A child window with its rectangle at 96 DPI.
    struct Placed {
        HWND hwnd;
        RECT design;
        Kind kind;
    };
    struct Bound {
        HWND hwnd;
        TEdit* edit;
        TComboBox* combo;
        TCheckBox* check;
    };

    friend class BaseWindow<Win32Window>;
    INT_PTR HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    INT_PTR OutOfMemory(UINT msg);
    void CreateControls();
    HWND AddControl(const wchar_t* cls, const wchar_t* text, DWORD style, RECT design, Kind kind,
                    int id = 0, DWORD exStyle = 0);
    void AddLabel(const wchar_t* text, int x, int y, bool small = false);
    void MakeFonts(UINT dpi);
    HFONT ButtonFont(UINT dpi) const;
    void LayOut(UINT dpi);
    void FitComboField(const Placed& p, UINT dpi);
    void SizeToDesign();
    void ShowPane();
    void TogglePreview();
    // The field the user was in gets the focus back, its caret and
    // selection as they were.
    void ReturnFocus();
    // A value changed, or a field took the focus; false for other controls.
    bool Notified(HWND control, WORD code);
    void ValuesChanged();
    // The preview for the values in the widgets now, when it is shown.
    void RefreshPreview();
    void SetIcons(UINT dpi);
    void ReportLayout(const char* state);
    void RunLayoutReport();
    void RunGlyphProbe();
    void PushToWidgets();
    void PullFromWidgets();
    // The named styles' strip, below the dialog's own controls and after them
    // in the tab order.
    void CreateStyleStrip();
    // Runs a handler of the strip on the values in the widgets, then shows
    // what it did: the values a picked style set (`picks`), or the names
    // after a save or a delete.
    void RunStyleHandler(void (TForm1::*handler)(), bool picks);
    void PushStyleStrip(bool refill);
    void AddTooltips();
    void AddTooltip(HWND control, const std::u16string& text);

    TForm1 form_;
    HWND label_ = nullptr;
    UINT dpi_ = 96;
    UINT fontDpi_ = 0;
    int designComboField_ = 0;  // a list field's height at 96 DPI
    std::wstring face_, smallFace_;
    HFONT font_ = nullptr;
    HFONT smallFont_ = nullptr;
    HFONT buttonFont_ = nullptr;
    int inkBelow_[2] = {};  // of the labels' font and the small one (LabelFont.h)
    HBRUSH background_ = nullptr;
    HICON icons_[2] = {};  // small and large, at the window's DPI
    std::vector<Placed> placed_;
    std::vector<Bound> bound_;
    bool closing_ = false;
    bool pushing_ = false;
    HWND lastField_ = nullptr;  // the field the user was in, for Alt+P
    HWND previewButton_ = nullptr;
    HWND styleBox_ = nullptr;
    HWND tooltip_ = nullptr;
    bool buttonByTab_ = false;  // the user went to the preview button itself
    PreviewPane pane_;
    std::unique_ptr<PaneInput> paneInput_;  // while the dialog is open
    std::u16string reportPath_;
    std::u16string probe_;
    std::string report_;
};

}  // namespace tarvik
