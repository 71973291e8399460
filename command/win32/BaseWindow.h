// The one way from the system's window procedures to an object's member: the
// object is handed over with the window's first message and kept in the
// window, and no exception crosses back into the system. Derived implements
//   Result HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
//   Result OutOfMemory(UINT msg);  // memory ran out while msg was handled
// and is reached through DialogProc (a dialog, the object in
// WM_INITDIALOG's parameter) or WindowProc (a window, the object in
// CreateWindowEx's last argument).
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <new>

namespace tarvik {

template <typename Derived>
class BaseWindow {
public:
    HWND Window() const { return hwnd_; }

    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == WM_INITDIALOG) Attach(hwnd, DWLP_USER, lParam);
        Derived* self = Attached(hwnd, DWLP_USER);
        return self ? Route<INT_PTR>(*self, msg, wParam, lParam) : FALSE;
    }

    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == WM_NCCREATE) {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            Attach(hwnd, GWLP_USERDATA, reinterpret_cast<LPARAM>(create->lpCreateParams));
        }
        Derived* self = Attached(hwnd, GWLP_USERDATA);
        return self ? Route<LRESULT>(*self, msg, wParam, lParam)
                    : DefWindowProcW(hwnd, msg, wParam, lParam);
    }

protected:
    HWND hwnd_ = nullptr;

private:
    static void Attach(HWND hwnd, int slot, LPARAM object) {
        SetWindowLongPtrW(hwnd, slot, object);
        reinterpret_cast<Derived*>(object)->hwnd_ = hwnd;
    }
    static Derived* Attached(HWND hwnd, int slot) {
        return reinterpret_cast<Derived*>(GetWindowLongPtrW(hwnd, slot));
    }
    template <typename Result>
    static Result Route(Derived& self, UINT msg, WPARAM wParam, LPARAM lParam) {
        try {
            return self.HandleMessage(msg, wParam, lParam);
        } catch (const std::bad_alloc&) {
            return self.OutOfMemory(msg);
        }
    }
};

}  // namespace tarvik
