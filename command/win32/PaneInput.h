// What the preview pane takes of the dialog's input before any control sees
// it, while this object lives: the wheel with the pointer over the pane
// (Windows may hand the wheel to the control with the focus, and a list
// there would change its entry) and the key that fits the figure again.
// Taken from the dialog's own message loop, which offers each message to a
// filter first; one dialog a thread.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace tarvik {

class PreviewPane;

class PaneInput {
public:
    PaneInput(HWND dialog, PreviewPane& pane);
    ~PaneInput();
    PaneInput(const PaneInput&) = delete;
    PaneInput& operator=(const PaneInput&) = delete;

private:
    static LRESULT CALLBACK Filter(int code, WPARAM wParam, LPARAM lParam);
    bool Take(const MSG& msg);

    HWND dialog_;
    PreviewPane& pane_;
    HHOOK hook_ = nullptr;
};

}  // namespace tarvik
