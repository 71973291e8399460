// Program entry: the host starts tarvik.exe beside its exchange file; the one
// dialog runs until it closes, then the program ends.
#include "Win32Window.h"

#include <commctrl.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    tarvik::Win32Window window;
    return window.Run(instance) < 0 ? 1 : 0;
}
