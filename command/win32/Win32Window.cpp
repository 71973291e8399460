#include "Win32Window.h"

#include <imm.h>

#include <algorithm>

#include "Platform.h"

namespace tarvik {

namespace {

constexpr int kClientWidth = 324;
constexpr int kClientHeight = 336;
constexpr int kBottomPanel = 41;
constexpr int kMainPanel = kClientHeight - kBottomPanel;
constexpr int kLabelHeight = 16;
constexpr COLORREF kMoneyGreen = RGB(192, 220, 192);
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kDialogExStyle = WS_EX_APPWINDOW;  // a button on the task bar

const wchar_t* W(std::u16string_view s) { return reinterpret_cast<const wchar_t*>(s.data()); }

std::u16string Text(HWND hwnd) {
    const int n = GetWindowTextLengthW(hwnd);
    std::wstring buf(static_cast<size_t>(n) + 1, L'\0');
    GetWindowTextW(hwnd, buf.data(), n + 1);
    buf.resize(static_cast<size_t>(n));
    return std::u16string(buf.begin(), buf.end());
}

void SetText(HWND hwnd, const std::u16string& text) { SetWindowTextW(hwnd, W(text.c_str())); }

}  // namespace

Win32Window::Win32Window() : form_(*this) {
    font_ = CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                        DEFAULT_PITCH | FF_DONTCARE, L"Tahoma");
    smallFont_ = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             FIXED_PITCH | FF_MODERN, W(u"ＭＳ ゴシック"));
    background_ = CreateSolidBrush(kMoneyGreen);
}

Win32Window::~Win32Window() {
    DeleteObject(font_);
    DeleteObject(smallFont_);
    DeleteObject(background_);
}

int Win32Window::Run(HINSTANCE instance) {
    // An empty dialog template: the controls are created at their pixel
    // positions when the dialog starts.
    alignas(DWORD) WORD buffer[16] = {};
    auto* tmpl = reinterpret_cast<DLGTEMPLATE*>(buffer);
    tmpl->style = kDialogStyle;
    tmpl->dwExtendedStyle = kDialogExStyle;
    return static_cast<int>(DialogBoxIndirectParamW(instance, tmpl, nullptr, &DialogProc,
                                                    reinterpret_cast<LPARAM>(this)));
}

INT_PTR CALLBACK Win32Window::DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        auto* self = reinterpret_cast<Win32Window*>(lParam);
        SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
        self->hwnd_ = hwnd;
    }
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    return self ? self->Handle(msg, wParam, lParam) : FALSE;
}

INT_PTR Win32Window::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG: {
            SetWindowTextW(hwnd_, W(kAppTitle));
            RECT rc{0, 0, kClientWidth, kClientHeight};
            AdjustWindowRectEx(&rc, kDialogStyle, FALSE, kDialogExStyle);
            SetWindowPos(hwnd_, nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top,
                         SWP_NOMOVE | SWP_NOZORDER);
            CreateControls();
            form_.FormShow();
            PushToWidgets();
            SendMessageW(hwnd_, DM_SETDEFID, IDOK, 0);
            return TRUE;
        }
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            if (msg != WM_CTLCOLORDLG) SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
            return reinterpret_cast<INT_PTR>(background_);
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK && HIWORD(wParam) == BN_CLICKED) {
                PullFromWidgets();  // the logic decides on what the user typed
                form_.Button1Click();
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                form_.Button2Click();
                return TRUE;
            }
            return FALSE;
        case WM_CLOSE:
            CloseWindow();
            return TRUE;
        default:
            (void)lParam;
            return FALSE;
    }
}

HWND Win32Window::AddControl(const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y,
                             int w, int h, int id, HFONT font, DWORD exStyle) {
    HWND hwnd = CreateWindowExW(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h,
                                hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                GetModuleHandleW(nullptr), nullptr);
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font ? font : font_), FALSE);
    return hwnd;
}

void Win32Window::AddLabel(const wchar_t* text, int x, int y, HFONT font) {
    // Labels size themselves to their text, as auto-sized labels do.
    HDC dc = GetDC(hwnd_);
    HGDIOBJ old = SelectObject(dc, font ? font : font_);
    SIZE size{};
    GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &size);
    SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
    AddControl(L"STATIC", text, SS_LEFT | SS_NOPREFIX, x, y, size.cx, size.cy, 0, font);
}

void Win32Window::CreateControls() {
    TForm1& f = form_;
    int id = 1000;
    auto combo = [&](TComboBox& box, int x, int y, int w) {
        HWND h = AddControl(L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, x, y, w,
                            240, ++id);
        bound_.push_back({h, nullptr, &box, nullptr});
        return h;
    };
    auto edit = [&](TEdit& e, int x, int y, int w, bool numeric) {
        HWND h = AddControl(L"EDIT", L"", ES_AUTOHSCROLL | WS_TABSTOP, x, y, w, 24, ++id, nullptr,
                            WS_EX_CLIENTEDGE);
        SendMessageW(h, EM_LIMITTEXT, static_cast<WPARAM>(e.MaxLength), 0);
        if (numeric) ImmAssociateContextEx(h, nullptr, 0);  // typing goes straight in
        bound_.push_back({h, &e, nullptr, nullptr});
    };
    auto check = [&](TCheckBox& c, const char16_t* caption, DWORD kind, int x, int y, int w) {
        HWND h = AddControl(L"BUTTON", W(caption), kind | WS_TABSTOP, x, y, w, 17, ++id);
        bound_.push_back({h, nullptr, nullptr, &c});
    };

    AddLabel(W(u"始点"), 8, 8);
    AddLabel(W(u"終点"), 8, 32);
    AddLabel(W(u"（線矢印）"), 8, 52, smallFont_);
    AddLabel(W(u"長さ"), 8, 68);
    AddLabel(W(u"図寸mm"), 82, 68);
    AddLabel(W(u"角度"), 8, 92);
    AddLabel(W(u"°"), 88, 92);
    AddLabel(W(u"端点倍率"), 8, 116);
    AddLabel(W(u"（点マーカ　線矢印を除く）"), 128, 116);
    AddLabel(W(u"寸法値の文字種"), 136, 8);
    AddLabel(W(u"接頭文字"), 136, 60);
    AddLabel(W(u"接尾文字"), 136, 84);
    AddLabel(W(u"寸法値の精度（四捨五入）"), 8, 140);
    AddLabel(W(u"寸法値の単位"), 8, 160);
    AddLabel(W(u"寸法値と水平線との距離"), 8, 208);
    AddLabel(W(u"計測点と寸法補助線の距離"), 8, 232);
    AddLabel(W(u"寸法補助線のはみ出し距離"), 8, 256);
    for (const int y : {208, 232, 256}) AddLabel(W(u"図寸mm"), 258, y);

    // Controls in their natural tab order: left column, right column, rows.
    combo(f.ComboBox1, 48, 4, 81);
    combo(f.ComboBox2, 48, 28, 81);
    edit(f.Edit7, 48, 64, 33, true);
    edit(f.Edit8, 48, 88, 33, true);
    edit(f.Edit1, 72, 112, 57, true);
    ImmAssociateContextEx(combo(f.ComboBox3, 136, 28, 169), nullptr, 0);
    edit(f.Edit2, 200, 56, 105, false);
    edit(f.Edit3, 200, 80, 105, false);
    combo(f.ComboBox4, 200, 136, 105);
    check(f.RadioButton1, u"mm", BS_AUTORADIOBUTTON | WS_GROUP, 200, 160, 49);
    check(f.RadioButton2, u"ｍ", BS_AUTORADIOBUTTON, 256, 160, 49);
    check(f.CheckBox1, u"３桁毎カンマの付加", BS_AUTOCHECKBOX | WS_GROUP, 8, 184, 153);
    check(f.CheckBox2, u"単位の付加", BS_AUTOCHECKBOX, 200, 184, 97);
    edit(f.Edit4, 200, 204, 57, true);
    edit(f.Edit5, 200, 228, 57, true);
    edit(f.Edit6, 200, 252, 57, true);

    label_ = AddControl(L"STATIC", L"", SS_CENTER | SS_NOPREFIX, 0, kMainPanel - kLabelHeight,
                        kClientWidth, kLabelHeight);
    AddControl(L"BUTTON", W(u"ＯＫ (&Y)"), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 4,
               kMainPanel + 4, 85, 35, IDOK);
    AddControl(L"BUTTON", W(u"キャンセル (&N)"), BS_PUSHBUTTON | WS_TABSTOP, 100, kMainPanel + 4,
               130, 35, IDCANCEL);
}

void Win32Window::PushToWidgets() {
    for (const Bound& b : bound_) {
        if (b.edit) SetText(b.hwnd, b.edit->Text);
        if (b.check)
            SendMessageW(b.hwnd, BM_SETCHECK, b.check->Checked ? BST_CHECKED : BST_UNCHECKED, 0);
        if (b.combo) {
            SendMessageW(b.hwnd, CB_RESETCONTENT, 0, 0);
            for (const auto& item : b.combo->Items) {
                SendMessageW(b.hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(W(item.c_str())));
            }
            SendMessageW(b.hwnd, CB_SETCURSEL, static_cast<WPARAM>(b.combo->ItemIndex), 0);
        }
    }
    SetText(label_, form_.LabelM.Caption);
}

void Win32Window::PullFromWidgets() {
    for (const Bound& b : bound_) {
        if (b.edit) b.edit->Text = Text(b.hwnd);
        if (b.check) b.check->Checked = SendMessageW(b.hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
        if (b.combo)
            b.combo->ItemIndex = static_cast<int>(SendMessageW(b.hwnd, CB_GETCURSEL, 0, 0));
    }
}

std::u16string Win32Window::ExecutablePath() { return ProgramPath(); }

int Win32Window::Left() {
    RECT rc{};
    GetWindowRect(hwnd_, &rc);
    return rc.left;
}

int Win32Window::Top() {
    RECT rc{};
    GetWindowRect(hwnd_, &rc);
    return rc.top;
}

void Win32Window::MoveTo(int left, int top) {
    RECT rc{};
    GetWindowRect(hwnd_, &rc);
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    RECT wanted{left, top, left + w, top + h};
    // A position saved with another screen set-up may lie on no monitor now;
    // only then is the window brought onto the nearest one.
    if (!MonitorFromRect(&wanted, MONITOR_DEFAULTTONULL)) {
        MONITORINFO mi{};
        mi.cbSize = sizeof mi;
        if (GetMonitorInfoW(MonitorFromRect(&wanted, MONITOR_DEFAULTTONEAREST), &mi)) {
            const RECT& work = mi.rcWork;
            left = std::max<int>(work.left, std::min<int>(left, work.right - w));
            top = std::max<int>(work.top, std::min<int>(top, work.bottom - h));
        }
    }
    SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::FocusEdit(TEdit& edit) {
    for (const Bound& b : bound_) {
        if (b.edit == &edit)
            SendMessageW(hwnd_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(b.hwnd), TRUE);
    }
}

void Win32Window::ShowMessage(std::u16string_view text) {
    const std::u16string message(text);
    MessageBoxW(hwnd_, W(message.c_str()), W(kAppTitle), MB_OK);
}

void Win32Window::RepaintLabel(TLabel& label) {
    SetText(label_, label.Caption);
    RedrawWindow(label_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void Win32Window::CloseWindow() {
    if (closing_) return;
    closing_ = true;
    form_.FormClose();  // reads the controls only after OK, which took them in
    EndDialog(hwnd_, 0);
}

}  // namespace tarvik
