#include "Win32Window.h"

#include <new>

#include <imm.h>

#include <algorithm>
#include <iterator>

#include "ArcLeader.h"
#include "Dpi.h"
#include "LabelFont.h"
#include "Platform.h"
#include "Unicode.h"

namespace tarvik {

namespace {

// The design, in pixels at 96 DPI.
constexpr int kClientWidth = 324;
constexpr int kClientHeight = 336;
constexpr int kBottomPanel = 41;
constexpr int kMainPanel = kClientHeight - kBottomPanel;
constexpr int kLabelHeight = 16;
constexpr int kFontHeight = 13;
constexpr int kSmallFontHeight = 11;
// The preview button: the free space beside Cancel is narrow, so its caption
// is smaller, with this much room beside it (both sides together).
constexpr int kPreviewButtonWidth = 86;
constexpr int kButtonFontHeight = 10;
constexpr int kButtonCaptionRoom = 14;
constexpr int kSmallestButtonFont = 7;
constexpr int kEditHeight = 24;
constexpr int kCheckHeight = 17;
constexpr int kDropDownHeight = 240;  // the list that drops down with the field
// The preview pane: a square as tall as the dialog, to the right of it.
constexpr int kPaneSize = kClientHeight;
constexpr int kPreviewButton = 3000;

constexpr COLORREF kMoneyGreen = RGB(192, 220, 192);
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kDialogExStyle = WS_EX_APPWINDOW;  // a button on the task bar
constexpr UINT kReportMessage = WM_APP + 1;
constexpr UINT kReportDpi = 144;      // the other monitor of the layout report
constexpr UINT kReportDpiAt144 = 96;  // ...when the first monitor has 144 DPI

constexpr std::wstring_view kFace = L"Tahoma";
constexpr std::wstring_view kSmallFace = L"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF";  // ＭＳ ゴシック

struct LabelDesign {
    const char16_t* text;
    int x, y;
    bool small = false;
};
constexpr LabelDesign kLabels[] = {
    {u"始点", 8, 8},
    {u"終点", 8, 32},
    {u"（線矢印）", 8, 52, true},
    {kLabelArrowLength.data(), 8, 68},
    {u"図寸mm", 82, 68},
    {kLabelArrowAngle.data(), 8, 92},
    {u"°", 88, 92},
    {kLabelMarkerScale.data(), 8, 116},
    {u"（点マーカ　線矢印を除く）", 128, 116},
    {u"寸法値の文字種", 136, 8},
    {u"接頭文字", 136, 60},
    {u"接尾文字", 136, 84},
    {u"寸法値の精度（四捨五入）", 8, 140},
    {u"寸法値の単位", 8, 160},
    {kLabelTextDistance.data(), 8, 208},
    {kLabelGap.data(), 8, 232},
    {kLabelOvershoot.data(), 8, 256},
    {u"図寸mm", 258, 208},
    {u"図寸mm", 258, 232},
    {u"図寸mm", 258, 256},
};
constexpr const char16_t* kOkCaption = u"ＯＫ (&Y)";
constexpr const char16_t* kCancelCaption = u"キャンセル (&N)";
constexpr const char16_t* kPreviewCaption = u"プレビュー (&P)";
constexpr const char16_t* kGroupingCaption = u"３桁毎カンマの付加";
constexpr const char16_t* kUnitCaption = u"単位の付加";

const wchar_t* W(std::u16string_view s) { return reinterpret_cast<const wchar_t*>(s.data()); }

std::u16string Text(HWND hwnd) {
    const int n = GetWindowTextLengthW(hwnd);
    std::wstring buf(static_cast<size_t>(n) + 1, L'\0');
    GetWindowTextW(hwnd, buf.data(), n + 1);
    buf.resize(static_cast<size_t>(n));
    return std::u16string(buf.begin(), buf.end());
}

void SetText(HWND hwnd, const std::u16string& text) { SetWindowTextW(hwnd, W(text.c_str())); }

HFONT MakeFont(std::wstring_view face, int height, BYTE charset, BYTE pitch) {
    LOGFONTW lf{};
    lf.lfHeight = -height;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = charset;
    lf.lfPitchAndFamily = pitch;
    face.copy(lf.lfFaceName, std::min<size_t>(face.size(), LF_FACESIZE - 1));
    return CreateFontIndirectW(&lf);
}

// The size of a text in a font, in pixels.
SIZE TextSize(HWND hwnd, HFONT font, std::u16string_view text) {
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, W(text), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return size;
}

RECT Rect(int x, int y, int w, int h) { return RECT{x, y, x + w, y + h}; }

// A caption as it is shown: its mnemonic's "&" is no glyph.
std::u16string Shown(std::u16string_view caption) {
    std::u16string shown(caption);
    std::erase(shown, u'&');
    return shown;
}

// The text of an element of the program's own manifest, as Windows reads it.
std::string ManifestValue(std::string_view element) {
    const HRSRC res = FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    const HGLOBAL data = res ? LoadResource(nullptr, res) : nullptr;
    if (!data) return {};
    const std::string_view manifest(static_cast<const char*>(LockResource(data)),
                                    SizeofResource(nullptr, res));
    const size_t open = manifest.find("<" + std::string(element));
    const size_t start = manifest.find('>', open);
    const size_t end = manifest.find("</" + std::string(element), start);
    if (open == manifest.npos || start == manifest.npos || end == manifest.npos) return {};
    return std::string(manifest.substr(start + 1, end - start - 1));
}

RECT ScaledRect(const RECT& r, UINT dpi) {
    return RECT{Scaled(r.left, dpi), Scaled(r.top, dpi), Scaled(r.right, dpi),
                Scaled(r.bottom, dpi)};
}

}  // namespace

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

INT_PTR CALLBACK Win32Window::DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        auto* self = reinterpret_cast<Win32Window*>(lParam);
        SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
        self->hwnd_ = hwnd;
    }
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    if (!self) return FALSE;
    // No exception may cross the system's call back into this procedure.
    try {
        return self->Handle(msg, wParam, lParam);
    } catch (const std::bad_alloc&) {
        self->OutOfMemory();
        return TRUE;
    }
}

void Win32Window::OutOfMemory() {
    // As for a file that cannot be read: nothing is written, and the
    // program ends without a word from the system.
    form_.OKflag = false;
    form_.JG.reset();
    closing_ = true;
    EndDialog(hwnd_, 0);
}

INT_PTR Win32Window::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG:
            SetWindowTextW(hwnd_, W(kAppTitle));
            TakeOverDpiChanges(hwnd_);
            CreateControls();
            LayOut(WindowDpi(hwnd_));
            form_.FormShow();
            PushToWidgets();
            ShowPane();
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
            RunLayoutReport();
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

HFONT Win32Window::ButtonFont(UINT dpi) const {
    // The caption with room beside it for the focus rectangle: a pixel
    // smaller where the face's metrics at this DPI leave too little.
    const std::u16string caption = Shown(kPreviewCaption);
    const int room = Scaled(kPreviewButtonWidth, dpi) - Scaled(kButtonCaptionRoom, dpi);
    for (int height = Scaled(kButtonFontHeight, dpi);; --height) {
        HFONT font = MakeFont(smallFace_, height, SHIFTJIS_CHARSET, FIXED_PITCH | FF_MODERN);
        if (height <= kSmallestButtonFont || TextSize(hwnd_, font, caption).cx <= room) return font;
        DeleteObject(font);
    }
}

void Win32Window::MakeFonts(UINT dpi) {
    if (font_ && dpi == fontDpi_) return;
    fontDpi_ = dpi;
    // The new fonts first: the controls let go of the old ones before those
    // are deleted.
    HFONT font =
        MakeFont(face_, Scaled(kFontHeight, dpi), DEFAULT_CHARSET, DEFAULT_PITCH | FF_DONTCARE);
    HFONT small = MakeFont(smallFace_, Scaled(kSmallFontHeight, dpi), SHIFTJIS_CHARSET,
                           FIXED_PITCH | FF_MODERN);
    HFONT button = ButtonFont(dpi);
    const HFONT old[] = {font_, smallFont_, buttonFont_};
    font_ = font;
    smallFont_ = small;
    buttonFont_ = button;
    for (const Placed& p : placed_) {
        SendMessageW(p.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(p.kind)), FALSE);
    }
    for (HFONT f : old) {
        if (f) DeleteObject(f);
    }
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
}

void Win32Window::LayOut(UINT dpi) {
    dpi_ = dpi;
    pane_.SetDpi(dpi);
    MakeFonts(dpi);
    SetIcons(dpi);
    for (const Placed& p : placed_) {
        RECT r = ScaledRect(p.design, dpi);
        if (p.kind == Kind::Label || p.kind == Kind::SmallLabel) {
            // A text never wider than its label: fonts do not scale exactly.
            const SIZE text = TextSize(hwnd_, FontOf(p.kind), Text(p.hwnd));
            r.right = std::max<LONG>(r.right, r.left + text.cx);
        }
        SetWindowPos(p.hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        if (p.kind == Kind::Combo) FitComboField(p, dpi);
        InvalidateRect(p.hwnd, nullptr, TRUE);
    }
    SizeToDesign();
}

void Win32Window::SizeToDesign() {
    // The frame as it is drawn now (its caption follows the DPI by itself)
    // around the client area of the design, with the pane when it is shown.
    RECT window{}, client{};
    GetWindowRect(hwnd_, &window);
    GetClientRect(hwnd_, &client);
    const int frameWidth = window.right - window.left - client.right;
    const int frameHeight = window.bottom - window.top - client.bottom;
    const int width = kClientWidth + (form_.PreviewShown ? kPaneSize : 0);
    SetWindowPos(hwnd_, nullptr, 0, 0, Scaled(width, dpi_) + frameWidth,
                 Scaled(kClientHeight, dpi_) + frameHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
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

void Win32Window::SetIcons(UINT dpi) {
    // The program's icon in the caption and on the task bar, drawn for the
    // sizes at this DPI.
    constexpr int kProgramIcon = 1;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    HICON icons[2] = {};
    const int sizes[2] = {Scaled(16, dpi), Scaled(32, dpi)};
    const WPARAM kinds[2] = {ICON_SMALL, ICON_BIG};
    for (int k = 0; k < 2; ++k) {
        icons[k] = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kProgramIcon),
                                                 IMAGE_ICON, sizes[k], sizes[k], 0));
        SendMessageW(hwnd_, WM_SETICON, kinds[k], reinterpret_cast<LPARAM>(icons[k]));
        if (icons_[k]) DestroyIcon(icons_[k]);
        icons_[k] = icons[k];
    }
}

void Win32Window::FitComboField(const Placed& p, UINT dpi) {
    // The field's height follows its font and edges, which do not scale
    // alike; it is made the design's field height scaled.
    if (dpi == kDesignDpi) return;
    const int want = Scaled(designComboField_, dpi);
    // Corrected by what comes out: not every list reports back the height it
    // was given.
    auto item = SendMessageW(p.hwnd, CB_GETITEMHEIGHT, WPARAM(-1), 0);
    for (int attempt = 0; attempt < 3; ++attempt) {
        RECT r{};
        GetWindowRect(p.hwnd, &r);
        const int off = want - (r.bottom - r.top);
        if (off == 0) break;
        item += off;
        SendMessageW(p.hwnd, CB_SETITEMHEIGHT, WPARAM(-1), item);
    }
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
    report_ += pane_.Report();
    WriteWholeFile(reportPath_, report_);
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
    EndDialog(hwnd_, 0);
}

}  // namespace tarvik
