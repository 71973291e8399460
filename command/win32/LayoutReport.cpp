// For the tests: the dialog's layout, its moves between DPIs and what the
// preview pane did, written to a report file.

#include <algorithm>

#include "DialogDesign.h"
#include "Platform.h"
#include "Unicode.h"
#include "Win32Window.h"
// The window's header brings windows.h, which this needs first.
#include <commctrl.h>

namespace tarvik {

using namespace dialog;

void Win32Window::ReportLayout(const char* state) {
    RECT client{};
    GetClientRect(hwnd_, &client);
    report_ += std::string("state ") + state + " dpi " + std::to_string(dpi_) + "\n";
    report_ +=
        "client " + std::to_string(client.right) + " " + std::to_string(client.bottom) + "\n";
    for (size_t k = 0; k < placed_.size(); ++k) {
        const Placed& p = placed_[k];
        RECT r{};
        GetWindowRect(p.hwnd, &r);
        MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&r), 2);
        const char* kind = p.kind == Kind::Combo                                  ? "combo"
                           : p.kind == Kind::Other || p.kind == Kind::SmallButton ? "control"
                           : p.kind == Kind::Pane                                 ? "pane"
                                                                                  : "label";
        report_ += std::string(kind) + " " + std::to_string(k) + " " + std::to_string(r.left) +
                   " " + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + " " +
                   std::to_string(r.bottom - r.top) + "\n";
    }
    // The room the preview button leaves beside its caption, both sides
    // together: its focus rectangle must clear the glyphs.
    RECT button{};
    GetClientRect(previewButton_, &button);
    report_ +=
        "preview-caption-room " +
        std::to_string(button.right - TextSize(hwnd_, buttonFont_, Shown(kPreviewCaption)).cx) +
        "\n";
}

void Win32Window::RunLayoutReport() {
    ReportLayout("shown");
    // What the user typed and chose must survive the move between monitors.
    const Bound& typed = *std::find_if(bound_.begin(), bound_.end(),
                                       [this](const Bound& b) { return b.edit == &form_.Edit2; });
    const Bound& chosen = *std::find_if(bound_.begin(), bound_.end(), [this](const Bound& b) {
        return b.combo == &form_.ComboBox4;
    });
    const std::u16string oldText = Text(typed.hwnd);
    const LRESULT oldChoice = SendMessageW(chosen.hwnd, CB_GETCURSEL, 0, 0);
    SetText(typed.hwnd, u"typed 値");
    SendMessageW(chosen.hwnd, CB_SETCURSEL, 5, 0);

    const UINT home = dpi_;
    for (const UINT dpi : {home == kReportDpi ? kReportDpiAt144 : kReportDpi, home}) {
        RECT window{};
        GetWindowRect(hwnd_, &window);
        const auto rescale = [&](LONG length) { return MulDiv(length, dpi, dpi_); };
        RECT suggested{window.left, window.top, window.left + rescale(window.right - window.left),
                       window.top + rescale(window.bottom - window.top)};
        SendMessageW(hwnd_, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                     reinterpret_cast<LPARAM>(&suggested));
        ReportLayout(dpi == home ? "back" : "moved");
    }
    const bool kept =
        Text(typed.hwnd) == u"typed 値" && SendMessageW(chosen.hwnd, CB_GETCURSEL, 0, 0) == 5;
    report_ += std::string("kept ") + (kept ? "1" : "0") + "\n";
    SetText(typed.hwnd, oldText);
    SendMessageW(chosen.hwnd, CB_SETCURSEL, static_cast<WPARAM>(oldChoice), 0);
    RefreshPreview();  // a list set by the program tells nobody

    report_ += "dpiAware " + ManifestValue("dpiAware") + "\n";
    report_ += "dpiAwareness " + ManifestValue("dpiAwareness") + "\n";
    report_ += "face " + Utf16ToUtf8(std::u16string(face_.begin(), face_.end())) + "\n";
    POINT origin{0, 0};
    ClientToScreen(hwnd_, &origin);
    RECT window{};
    GetWindowRect(hwnd_, &window);
    report_ += "client-origin " + std::to_string(origin.x - window.left) + " " +
               std::to_string(origin.y - window.top) + "\n";
    report_ += std::string("pane-shown ") + (form_.PreviewShown ? "1" : "0") + "\n";
    report_ += "tooltips " +
               std::to_string(tooltip_ ? SendMessageW(tooltip_, TTM_GETTOOLCOUNT, 0, 0) : 0) + "\n";
    report_ += pane_.Report();
    WriteWholeFile(reportPath_, report_);
}

}  // namespace tarvik
