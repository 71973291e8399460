/*
 * Diverts wheel and fit-key messages to the preview pane through a message filter hook on the
 * current thread. The hook callback receives no object, so the constructor leaves this one in a
 * thread-local pointer, where Filter finds it and asks Take about each dialog message.
 */
#include "PaneInput.h"

#include <windowsx.h>

#include <cwctype>

#include "DialogDesign.h"
#include "PreviewPane.h"

namespace tarvik {

namespace {

thread_local PaneInput* tTaking = nullptr;

}  // namespace

PaneInput::PaneInput(HWND dialog, PreviewPane& pane) : dialog_(dialog), pane_(pane) {
    tTaking = this;
    // If the hook cannot be set, the dialog still works, but nothing is diverted.
    hook_ = SetWindowsHookExW(WH_MSGFILTER, &Filter, nullptr, GetCurrentThreadId());
}

PaneInput::~PaneInput() {
    if (hook_) UnhookWindowsHookEx(hook_);
    tTaking = nullptr;
}

LRESULT CALLBACK PaneInput::Filter(int code, WPARAM wParam, LPARAM lParam) {
    if (code == MSGF_DIALOGBOX && tTaking && tTaking->Take(*reinterpret_cast<const MSG*>(lParam))) {
        return TRUE;  // neither translated nor dispatched
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

bool PaneInput::Take(const MSG& msg) {
    const HWND pane = pane_.Window();
    // Only the dialog's own messages, not those of a message box over it.
    if (!msg.hwnd || !IsWindowVisible(pane) || GetAncestor(msg.hwnd, GA_ROOT) != dialog_) {
        return false;
    }
    if (msg.message == WM_MOUSEWHEEL) {
        if (msg.hwnd == pane) return false;  // the pane's own
        RECT r{};
        GetWindowRect(pane, &r);
        // The coordinates are signed: on a monitor left of the primary one, x may be -10.
        const POINT at{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
        if (!PtInRect(&r, at)) return false;
        // Sent straight to the pane's window procedure, so it does not pass this filter again.
        SendMessageW(pane, WM_MOUSEWHEEL, msg.wParam, msg.lParam);
        return true;
    }
    if (msg.message == WM_SYSCHAR &&
        std::towupper(static_cast<wint_t>(msg.wParam)) == static_cast<wint_t>(dialog::kFitKey)) {
        pane_.Fit();
        return true;
    }
    return false;
}

}  // namespace tarvik
