#include "Win32Window.h"

#include <imm.h>

#include <algorithm>

#include "DialogDesign.h"
#include "Dpi.h"
#include "LabelFont.h"
#include "Platform.h"
// The window's header brings windows.h, which this needs first.
#include <commctrl.h>

namespace tarvik {

using namespace dialog;

Win32Window::Win32Window() : form_(*this) {
    std::vector<std::wstring_view> texts, smallTexts;
    for (const LabelDesign& l : kLabels) (l.small ? smallTexts : texts).push_back(W(l.text));
    smallTexts.push_back(W(kPreviewCaption));
    for (const auto* caption : {kOkCaption, kCancelCaption, kGroupingCaption, kUnitCaption}) {
        texts.push_back(W(caption));
    }
    face_ = FaceThatDraws(kFace, DEFAULT_CHARSET, texts);
    smallFace_ = FaceThatDraws(kSmallFace, SHIFTJIS_CHARSET, smallTexts);
    background_ = CreateSolidBrush(kMoneyGreen);
}

Win32Window::~Win32Window() {
    for (HICON icon : icons_) {
        if (icon) DestroyIcon(icon);
    }
    DeleteObject(font_);
    DeleteObject(smallFont_);
    DeleteObject(buttonFont_);
    DeleteObject(background_);
}

int Win32Window::Run(HINSTANCE instance) {
    DeclareDpiAwareness();
    // An empty dialog template: the controls are created from the design
    // when the dialog starts.
    alignas(DWORD) WORD buffer[16] = {};
    auto* tmpl = reinterpret_cast<DLGTEMPLATE*>(buffer);
    tmpl->style = kDialogStyle;
    tmpl->dwExtendedStyle = kDialogExStyle;
    return static_cast<int>(DialogBoxIndirectParamW(instance, tmpl, nullptr, &DialogProc,
                                                    reinterpret_cast<LPARAM>(this)));
}

INT_PTR Win32Window::OutOfMemory(UINT) {
    // As for a file that cannot be read: nothing is written, and the
    // program ends without a word from the system.
    form_.OKflag = false;
    form_.JG.reset();
    closing_ = true;
    EndDialog(hwnd_, 0);
    return TRUE;
}

INT_PTR Win32Window::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG:
            SetWindowTextW(hwnd_, W(kAppTitle));
            TakeOverDpiChanges(hwnd_);
            CreateControls();
            LayOut(WindowDpi(hwnd_));
            form_.FormShow();
            PushToWidgets();
            PushStyleStrip(true);
            ShowPane();
            paneInput_ = std::make_unique<PaneInput>(hwnd_, pane_);
            SendMessageW(hwnd_, DM_SETDEFID, IDOK, 0);
            if (!reportPath_.empty()) PostMessageW(hwnd_, kReportMessage, 0, 0);
            return TRUE;
        case WM_DPICHANGED: {
            // Moved to a monitor of another scale: the rectangle Windows
            // suggests, with the design laid out in it at the new DPI.
            const RECT& r = *reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(hwnd_, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            LayOut(HIWORD(wParam));
            pane_.Show(form_.preview);
            return TRUE;
        }
        case kReportMessage:
            if (probe_.empty()) {
                RunLayoutReport();
            } else {
                RunGlyphProbe();
            }
            return TRUE;
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            if (msg != WM_CTLCOLORDLG) SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
            return reinterpret_cast<INT_PTR>(background_);
        case WM_COMMAND:
            if (LOWORD(wParam) == kPreviewButton) {
                if (HIWORD(wParam) == BN_SETFOCUS) {
                    // By Tab the user goes to the button to stay there; a
                    // click or Alt+P only passes through it.
                    buttonByTab_ = GetKeyState(VK_LBUTTON) >= 0 && GetKeyState(VK_MENU) >= 0;
                } else if (HIWORD(wParam) == BN_CLICKED) {
                    TogglePreview();
                }
                return TRUE;
            }
            if (LOWORD(wParam) == kStyleBoxId) {
                if (HIWORD(wParam) == CBN_SETFOCUS) lastField_ = styleBox_;
                if (HIWORD(wParam) == CBN_SELCHANGE)
                    RunStyleHandler(&TForm1::StyleBoxChange, true);
                return TRUE;
            }
            if (HIWORD(wParam) == BN_CLICKED &&
                (LOWORD(wParam) == kStyleSaveId || LOWORD(wParam) == kStyleDeleteId)) {
                RunStyleHandler(LOWORD(wParam) == kStyleSaveId ? &TForm1::StyleSaveClick
                                                               : &TForm1::StyleDeleteClick,
                                false);
                return TRUE;
            }
            if (lParam && Notified(reinterpret_cast<HWND>(lParam), HIWORD(wParam))) return TRUE;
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
            return FALSE;
    }
}

HWND Win32Window::AddControl(const wchar_t* cls, const wchar_t* text, DWORD style, RECT design,
                             Kind kind, int id, DWORD exStyle) {
    HWND hwnd = CreateWindowExW(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, design.left,
                                design.top, design.right - design.left, design.bottom - design.top,
                                hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                GetModuleHandleW(nullptr), nullptr);
    TakeOverDpiChangesOfControl(hwnd);
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(kind)), FALSE);
    placed_.push_back({hwnd, design, kind});
    return hwnd;
}

void Win32Window::AddLabel(const wchar_t* text, int x, int y, bool small) {
    // Labels size themselves to their text, as auto-sized labels do; the
    // design size is the text's size in the design fonts.
    const SIZE size = TextSize(hwnd_, small ? smallFont_ : font_,
                               std::u16string_view(reinterpret_cast<const char16_t*>(text)));
    AddControl(L"STATIC", text, SS_LEFT | SS_NOPREFIX, Rect(x, y, size.cx, size.cy),
               small ? Kind::SmallLabel : Kind::Label);
}

void Win32Window::CreateControls() {
    MakeFonts(kDesignDpi);  // labels are measured in the design fonts
    TForm1& f = form_;
    int id = 1000;
    auto combo = [&](TComboBox& box, int x, int y, int w) {
        HWND h = AddControl(L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP,
                            Rect(x, y, w, kDropDownHeight), Kind::Combo, ++id);
        bound_.push_back({h, nullptr, &box, nullptr});
        return h;
    };
    auto edit = [&](TEdit& e, int x, int y, int w, bool numeric) {
        HWND h = AddControl(L"EDIT", L"", ES_AUTOHSCROLL | WS_TABSTOP, Rect(x, y, w, kEditHeight),
                            Kind::Other, ++id, WS_EX_CLIENTEDGE);
        SendMessageW(h, EM_LIMITTEXT, static_cast<WPARAM>(e.MaxLength), 0);
        if (numeric) ImmAssociateContextEx(h, nullptr, 0);  // typing goes straight in
        bound_.push_back({h, &e, nullptr, nullptr});
    };
    auto check = [&](TCheckBox& c, std::u16string_view caption, DWORD kind, int x, int y, int w) {
        // Told when they take the focus, as the fields are, for Alt+P.
        HWND h = AddControl(L"BUTTON", W(caption), kind | BS_NOTIFY | WS_TABSTOP,
                            Rect(x, y, w, kCheckHeight), Kind::Other, ++id);
        bound_.push_back({h, nullptr, nullptr, &c});
    };

    for (const LabelDesign& l : kLabels) AddLabel(W(l.text), l.x, l.y, l.small);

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
    RECT field{};
    GetWindowRect(bound_.back().hwnd, &field);
    designComboField_ = field.bottom - field.top;
    check(f.RadioButton1, kUnitMillimetres, BS_AUTORADIOBUTTON | WS_GROUP, 200, 160, 49);
    check(f.RadioButton2, kUnitMetres, BS_AUTORADIOBUTTON, 256, 160, 49);
    check(f.CheckBox1, kGroupingCaption, BS_AUTOCHECKBOX | WS_GROUP, 8, 184, 153);
    check(f.CheckBox2, kUnitCaption, BS_AUTOCHECKBOX, 200, 184, 97);
    edit(f.Edit4, 200, 204, 57, true);
    edit(f.Edit5, 200, 228, 57, true);
    edit(f.Edit6, 200, 252, 57, true);

    label_ =
        AddControl(L"STATIC", L"", SS_CENTER | SS_NOPREFIX,
                   Rect(0, kMainPanel - kLabelHeight, kClientWidth, kLabelHeight), Kind::Other);
    AddControl(L"BUTTON", W(kOkCaption), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP,
               Rect(4, kMainPanel + 4, 85, 35), Kind::Other, IDOK);
    AddControl(L"BUTTON", W(kCancelCaption), BS_PUSHBUTTON | WS_TABSTOP,
               Rect(100, kMainPanel + 4, 130, 35), Kind::Other, IDCANCEL);
    // The free space is narrower than the caption in the dialog's font; the
    // caption has room to spare in a smaller one.
    previewButton_ = AddControl(
        L"BUTTON", W(kPreviewCaption), BS_PUSHBUTTON | BS_NOTIFY | WS_TABSTOP,
        Rect(234, kMainPanel + 4, kPreviewButtonWidth, 35), Kind::SmallButton, kPreviewButton);

    const HWND pane = pane_.Create(hwnd_, face_, kMoneyGreen);
    TakeOverDpiChangesOfControl(pane);
    placed_.push_back({pane, Rect(kClientWidth, 0, kPaneSize, kPaneSize), Kind::Pane});
    CreateStyleStrip();
    AddTooltips();
}

void Win32Window::CreateStyleStrip() {
    constexpr int top = kClientHeight;
    // The label's access key goes to the control after it: the names' box.
    const SIZE label = TextSize(hwnd_, font_, Shown(kStyleLabelCaption));
    AddControl(L"STATIC", W(kStyleLabelCaption), SS_LEFT, Rect(8, top + 7, label.cx, label.cy),
               Kind::Label);
    styleBox_ =
        AddControl(L"COMBOBOX", L"", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP,
                   Rect(104, top + 4, 98, kDropDownHeight), Kind::Combo, kStyleBoxId);
    SendMessageW(styleBox_, CB_LIMITTEXT, static_cast<WPARAM>(form_.StyleName.MaxLength), 0);
    AddControl(L"BUTTON", W(kStyleSaveCaption), BS_PUSHBUTTON | WS_TABSTOP,
               Rect(206, top + 2, 56, 26), Kind::Other, kStyleSaveId);
    AddControl(L"BUTTON", W(kStyleDeleteCaption), BS_PUSHBUTTON | WS_TABSTOP,
               Rect(264, top + 2, 56, 26), Kind::Other, kStyleDeleteId);
}

void Win32Window::AddTooltips() {
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                               WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    if (!tooltip_) return;  // the dialog works without them
    for (const Bound& b : bound_) {
        AddTooltip(b.hwnd, b.edit    ? form_.Tooltip(*b.edit)
                           : b.combo ? form_.Tooltip(*b.combo)
                                     : form_.Tooltip(*b.check));
    }
    AddTooltip(styleBox_, form_.Tooltip(form_.StyleBox));
    SendMessageW(tooltip_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, Scaled(kTooltipWidth, dpi_));
}

void Win32Window::AddTooltip(HWND control, const std::u16string& text) {
    if (text.empty()) return;
    // A list that takes typing has a field of its own over it: the mouse
    // rests on that field.
    COMBOBOXINFO combo{};
    combo.cbSize = sizeof combo;
    HWND parts[2] = {control, nullptr};
    if (GetComboBoxInfo(control, &combo) && combo.hwndItem && combo.hwndItem != control) {
        parts[1] = combo.hwndItem;
    }
    for (HWND part : parts) {
        if (!part) continue;
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = hwnd_;
        tool.uId = reinterpret_cast<UINT_PTR>(part);
        tool.lpszText = const_cast<wchar_t*>(W(text));  // the control keeps a copy
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

void Win32Window::RunStyleHandler(void (TForm1::*handler)(), bool picks) {
    PullFromWidgets();
    form_.StyleName.Text = Text(styleBox_);
    form_.StyleBox.ItemIndex = static_cast<int>(SendMessageW(styleBox_, CB_GETCURSEL, 0, 0));
    (form_.*handler)();
    if (!picks) {
        PushStyleStrip(true);  // the names may have changed, the values have not
        return;
    }
    PushToWidgets();
    PushStyleStrip(false);
    ValuesChanged();  // the pane shows the values the style set
}

void Win32Window::PushStyleStrip(bool refill) {
    pushing_ = true;
    if (refill) {
        SendMessageW(styleBox_, CB_RESETCONTENT, 0, 0);
        for (const auto& name : form_.StyleBox.Items) {
            SendMessageW(styleBox_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(W(name.c_str())));
        }
    }
    // A picked entry's text comes with it; a name typed stays as it stands.
    if (form_.StyleBox.ItemIndex >= 0) {
        SendMessageW(styleBox_, CB_SETCURSEL, static_cast<WPARAM>(form_.StyleBox.ItemIndex), 0);
    } else if (refill) {
        SetText(styleBox_, form_.StyleName.Text);
    }
    pushing_ = false;
}

void Win32Window::ShowPane() {
    // Sized for the pane first; wider now, it may reach past the screen's edge.
    MoveTo(Left(), Top());
    ShowWindow(pane_.Window(), form_.PreviewShown ? SW_SHOWNA : SW_HIDE);
    RefreshPreview();
}

void Win32Window::RefreshPreview() {
    if (!form_.PreviewShown) return;
    PullFromWidgets();
    form_.UpdatePreview();
    pane_.Show(form_.preview);
}

void Win32Window::TogglePreview() {
    form_.PreviewShown = !form_.PreviewShown;
    ShowPane();
    // From Alt+P or a click the user goes on typing where they were; the
    // button took the focus only to be pressed.
    if (!(buttonByTab_ && GetFocus() == previewButton_)) ReturnFocus();
}

void Win32Window::ReturnFocus() {
    if (!lastField_) return;
    // The dialog's way of moving the focus keeps the default button right,
    // but selects a field's whole text: the selection is put back after.
    const auto b = std::find_if(bound_.begin(), bound_.end(),
                                [this](const Bound& bound) { return bound.hwnd == lastField_; });
    const bool edit = b != bound_.end() && b->edit;
    DWORD start = 0, end = 0;
    if (edit) {
        SendMessageW(lastField_, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
    }
    SendMessageW(hwnd_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(lastField_), TRUE);
    if (edit) SendMessageW(lastField_, EM_SETSEL, start, end);
}

bool Win32Window::Notified(HWND control, WORD code) {
    const auto b = std::find_if(bound_.begin(), bound_.end(),
                                [control](const Bound& bound) { return bound.hwnd == control; });
    if (b == bound_.end()) return false;
    const bool focus = b->edit    ? code == EN_SETFOCUS
                       : b->combo ? code == CBN_SETFOCUS
                                  : code == BN_SETFOCUS;
    const bool change = b->edit    ? code == EN_CHANGE
                        : b->combo ? code == CBN_SELCHANGE
                                   : code == BN_CLICKED;
    if (focus) lastField_ = control;
    if (change) ValuesChanged();
    return focus || change;
}

void Win32Window::ValuesChanged() {
    if (pushing_ || !form_.PreviewShown) return;
    pane_.ChangeStarted();
    RefreshPreview();
}

void Win32Window::PushToWidgets() {
    // Setting one widget must not read the others back half set.
    pushing_ = true;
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
    pushing_ = false;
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
    // The settings just told whether the pane is shown: the size first.
    SizeToDesign();
    RECT rc{};
    GetWindowRect(hwnd_, &rc);
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    RECT wanted{left, top, left + w, top + h};
    // A position saved with another screen set-up may leave the dialog partly
    // or wholly off the screen: it is moved just enough to lie whole inside
    // the work area of the nearest monitor, and stays put where it fits.
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    if (GetMonitorInfoW(MonitorFromRect(&wanted, MONITOR_DEFAULTTONEAREST), &mi)) {
        const RECT& work = mi.rcWork;
        left = std::max<int>(work.left, std::min<int>(left, work.right - w));
        top = std::max<int>(work.top, std::min<int>(top, work.bottom - h));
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

bool Win32Window::AskYesNo(std::u16string_view text) {
    const std::u16string question(text);
    return MessageBoxW(hwnd_, W(question.c_str()), W(kAppTitle), MB_YESNO | MB_ICONQUESTION) ==
           IDYES;
}

void Win32Window::RepaintLabel(TLabel& label) {
    SetText(label_, label.Caption);
    RedrawWindow(label_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void Win32Window::CloseWindow() {
    if (closing_) return;
    closing_ = true;
    // The report again, with what the pane did meanwhile.
    if (!report_.empty()) WriteWholeFile(reportPath_, report_ + pane_.Report());
    form_.FormClose();  // reads the controls only after OK, which took them in
    paneInput_.reset();
    EndDialog(hwnd_, 0);
}

}  // namespace tarvik
