/*
 * Finds four newer user32 functions by name, once, at the first call that needs any of them, and
 * keeps the pointers for the life of the process. The public functions test their pointer before
 * using it and otherwise take an older call or do nothing. DeclareDpiAwareness belongs before the
 * first window, since Windows settles the process's awareness by then.
 */
#include "Dpi.h"

namespace tarvik {

namespace {

// Functions of Windows 10; absent from older systems (and partly from Wine).
struct DpiFunctions {
    decltype(&SetProcessDpiAwarenessContext) setAwarenessContext = nullptr;
    decltype(&GetDpiForWindow) getDpiForWindow = nullptr;
    decltype(&SetDialogDpiChangeBehavior) setDialogBehavior = nullptr;
    decltype(&SetDialogControlDpiChangeBehavior) setControlBehavior = nullptr;
};

template <typename F>
F Lookup(HMODULE module, const char* name) {
    // The usual cast of a looked-up function to its real type.
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

const DpiFunctions& Functions() {
    static const DpiFunctions f = [] {
        DpiFunctions r;
        // This call adds no reference to the module, so there is no handle to release.
        const HMODULE user = GetModuleHandleW(L"user32.dll");
        if (!user) return r;
        r.setAwarenessContext =
            Lookup<decltype(r.setAwarenessContext)>(user, "SetProcessDpiAwarenessContext");
        r.getDpiForWindow = Lookup<decltype(r.getDpiForWindow)>(user, "GetDpiForWindow");
        r.setDialogBehavior =
            Lookup<decltype(r.setDialogBehavior)>(user, "SetDialogDpiChangeBehavior");
        r.setControlBehavior =
            Lookup<decltype(r.setControlBehavior)>(user, "SetDialogControlDpiChangeBehavior");
        return r;
    }();
    return f;
}

}  // namespace

void DeclareDpiAwareness() {
    const DpiFunctions& f = Functions();
    if (f.setAwarenessContext) {
        if (f.setAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)) return;
        if (GetLastError() == ERROR_ACCESS_DENIED) return;  // the manifest set it already
        if (f.setAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE)) return;
    }
    // Reached when the lookup found nothing or both per-monitor contexts were refused.
    SetProcessDPIAware();
}

UINT WindowDpi(HWND hwnd) {
    if (const auto get = Functions().getDpiForWindow) {
        // A result of 0 means the window handle was not valid; the screen's value is then used.
        if (const UINT dpi = get(hwnd)) return dpi;
    }
    const HDC dc = GetDC(nullptr);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    // With a DPI of 0, Scaled would turn every length into 0.
    return dpi > 0 ? static_cast<UINT>(dpi) : kDesignDpi;
}

void TakeOverDpiChanges(HWND dialog) {
    if (const auto set = Functions().setDialogBehavior)
        set(dialog, DDC_DISABLE_ALL, DDC_DISABLE_ALL);
}

void TakeOverDpiChangesOfControl(HWND control) {
    const auto set = Functions().setControlBehavior;
    const auto flags = static_cast<DIALOG_CONTROL_DPI_CHANGE_BEHAVIORS>(DCDC_DISABLE_FONT_UPDATE |
                                                                        DCDC_DISABLE_RELAYOUT);
    if (set) set(control, flags, flags);
}

}  // namespace tarvik
