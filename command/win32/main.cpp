// Program entry: the host starts tarvik.exe beside its exchange file; the one
// dialog runs until it closes, then the program ends.
#include "Win32Window.h"
// The window's header brings windows.h, which these need first.
#include <commctrl.h>
#include <shellapi.h>

#include <new>
#include <string_view>

namespace {

int RunDialog(HINSTANCE instance) {
    tarvik::Win32Window window;
    // The host passes no arguments; the tests ask for the layout report.
    int argc = 0;
    if (LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc)) {
        const auto arg = [argv](int k) {
            const std::wstring_view a(argv[k]);
            return std::u16string(a.begin(), a.end());
        };
        if ((argc == 3 || argc == 5) && arg(1) == u"--layout-report") {
            window.ReportLayoutTo(arg(2));
            if (argc == 5 && arg(3) == u"--glyph-probe") window.ProbeGlyphs(arg(4));
        }
        LocalFree(argv);
    }
    return window.Run(instance) < 0 ? 1 : 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    try {
        return RunDialog(instance);
    } catch (const std::bad_alloc&) {
        return 1;  // out of memory outside the dialog: nothing written, no crash dialog
    }
}
