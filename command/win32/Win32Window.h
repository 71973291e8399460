// The product's window: a real Win32 dialog that mirrors the plain controls of
// TForm1 to widgets and forwards every decision to it.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <vector>

#include "Unit1.h"

namespace tarvik {

class Win32Window final : public IFormWindow {
public:
    Win32Window();
    ~Win32Window() override;

    // Runs the dialog modally until it closes.
    int Run(HINSTANCE instance);

    std::u16string ExecutablePath() override;
    int Left() override;
    int Top() override;
    void MoveTo(int left, int top) override;
    void FocusEdit(TEdit& edit) override;
    void ShowMessage(std::u16string_view text) override;
    void RepaintLabel(TLabel& label) override;
    void CloseWindow() override;

private:
    struct Bound {
        HWND hwnd;
        TEdit* edit;
        TComboBox* combo;
        TCheckBox* check;
    };

    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    INT_PTR Handle(UINT msg, WPARAM wParam, LPARAM lParam);
    void CreateControls();
    HWND AddControl(const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int w,
                    int h, int id = 0, HFONT font = nullptr, DWORD exStyle = 0);
    void AddLabel(const wchar_t* text, int x, int y, HFONT font = nullptr);
    void PushToWidgets();
    void PullFromWidgets();

    TForm1 form_;
    HWND hwnd_ = nullptr;
    HWND label_ = nullptr;
    HFONT font_ = nullptr;
    HFONT smallFont_ = nullptr;
    HBRUSH background_ = nullptr;
    std::vector<Bound> bound_;
    bool closing_ = false;
};

}  // namespace tarvik
