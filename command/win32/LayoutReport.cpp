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

namespace {

// Where the client area stands in the window, as a screenshot shows it.
std::string ClientOrigin(HWND hwnd) {
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    RECT window{};
    GetWindowRect(hwnd, &window);
    return "client-origin " + std::to_string(origin.x - window.left) + " " +
           std::to_string(origin.y - window.top) + "\n";
}

}  // namespace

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
    report_ += ClientOrigin(hwnd_);
    report_ += std::string("pane-shown ") + (form_.PreviewShown ? "1" : "0") + "\n";
    report_ += "tooltips " +
               std::to_string(tooltip_ ? SendMessageW(tooltip_, TTM_GETTOOLCOUNT, 0, 0) : 0) + "\n";
    report_ += pane_.Report() + pane_.WrapReport();
    WriteWholeFile(reportPath_, report_);
}

namespace {

// A text whose glyphs reach below the baseline, as far as the font's cell.
constexpr std::u16string_view kGlyphProbe = u"_gjy（）";

// A probed text: its box, its baseline, the font's cell below it and the
// columns of its underscore (-1 -1 where they are not known).
std::string GlyphLine(const char* what, const RECT& box, int baseline, int descent,
                      int underscoreFrom = -1, int underscoreTo = -1) {
    std::string line = std::string("glyph ") + what;
    for (const LONG v : {box.left, box.top, box.right - box.left, box.bottom - box.top,
                         LONG{baseline}, LONG{descent}, LONG{underscoreFrom}, LONG{underscoreTo}}) {
        line += " " + std::to_string(v);
    }
    return line + "\n";
}

}  // namespace

void Win32Window::RunGlyphProbe() {
    // The probe reads what was painted: the dialog is shown first (a modal
    // dialog would show itself only once its messages have run out).
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    const bool pane = probe_ == u"pane";
    // The pane's caption takes the probe from the prefix and suffix, its
    // notes from the fields OK reads as 0.
    const TEdit* const paneFields[] = {&form_.Edit2, &form_.Edit3, &form_.Edit4, &form_.Edit5,
                                       &form_.Edit6};
    for (const Bound& b : bound_) {
        if (!b.edit && !(b.check && !pane)) continue;
        if (pane && std::find(std::begin(paneFields), std::end(paneFields), b.edit) ==
                        std::end(paneFields)) {
            continue;
        }
        SetText(b.hwnd, std::u16string(kGlyphProbe));
    }
    if (!pane) {
        for (const Placed& p : placed_) {
            if (p.kind == Kind::Label || p.kind == Kind::SmallLabel) {
                // As wide as the probe: only its height is in question.
                SetText(p.hwnd, std::u16string(kGlyphProbe));
                RECT r{};
                GetWindowRect(p.hwnd, &r);
                const LONG wide = TextSize(hwnd_, FontOf(p.kind), kGlyphProbe).cx;
                SetWindowPos(p.hwnd, nullptr, 0, 0, std::max(r.right - r.left, wide),
                             r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
        }
    }
    RefreshPreview();
    RedrawWindow(hwnd_, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);

    report_ = std::string("state probe dpi ") + std::to_string(dpi_) + "\n";
    const auto inDialog = [this](HWND child, RECT r) {
        MapWindowPoints(child, hwnd_, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    for (const Placed& p : placed_) {
        const auto b = std::find_if(bound_.begin(), bound_.end(),
                                    [&p](const Bound& bound) { return bound.hwnd == p.hwnd; });
        const bool label = p.kind == Kind::Label || p.kind == Kind::SmallLabel;
        const bool edit = b != bound_.end() && b->edit;
        const bool check = b != bound_.end() && b->check;
        if (pane || !(label || edit || check)) continue;
        const HDC dc = GetDC(p.hwnd);
        const HGDIOBJ old = SelectObject(dc, FontOf(p.kind));
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        SelectObject(dc, old);
        ReleaseDC(p.hwnd, dc);
        RECT client{};
        GetClientRect(p.hwnd, &client);
        // Where each kind of control puts its text's top.
        RECT text = client;
        if (edit) SendMessageW(p.hwnd, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
        if (check) text.top = (client.bottom - tm.tmHeight) / 2;
        const RECT box = inDialog(p.hwnd, client);
        const int top = inDialog(p.hwnd, text).top;
        // The underscore is the probe's first character.
        int from = -1, to = -1;
        if (label) {
            from = box.left;
            to = from + TextSize(hwnd_, FontOf(p.kind), u"_").cx;
        } else if (edit) {
            const LRESULT first = SendMessageW(p.hwnd, EM_POSFROMCHAR, 0, 0);
            const LRESULT second = SendMessageW(p.hwnd, EM_POSFROMCHAR, 1, 0);
            from = box.left + static_cast<short>(LOWORD(first));
            to = box.left + static_cast<short>(LOWORD(second));
        }
        report_ += GlyphLine(label  ? "label"
                             : edit ? "edit"
                                    : "check",
                             box, top + tm.tmAscent, tm.tmDescent, from, to);
    }
    if (pane) {
        for (const PreviewPane::GlyphRowAt& row : pane_.GlyphRows()) {
            const RECT box = inDialog(pane_.Window(), row.row);
            const int shift = box.top - row.row.top;
            const int dx = box.left - row.row.left;
            report_ += GlyphLine("pane", box, row.baseline + shift, row.descent,
                                 row.underscoreFrom < 0 ? -1 : row.underscoreFrom + dx,
                                 row.underscoreTo < 0 ? -1 : row.underscoreTo + dx);
        }
    }
    report_ += ClientOrigin(hwnd_);
    WriteWholeFile(reportPath_, report_);
}

}  // namespace tarvik
