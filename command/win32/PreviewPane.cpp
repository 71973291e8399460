#include "PreviewPane.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <new>

// GDI+ wants min and max, which NOMINMAX keeps from windows.h.
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>

#include "Dpi.h"
#include "MyFunc.h"
#include "TextWrap.h"
#include "Unicode.h"
#include "View.h"

namespace tarvik {

namespace {

namespace Gp = Gdiplus;

constexpr wchar_t kClassName[] = L"TarvikPreviewPane";
// Design pixels at 96 DPI.
constexpr int kMargin = 8;        // the pane's own margin round its sheet
constexpr int kPickArm = 4;       // half a picked point's cross
constexpr int kMessageFont = 13;  // the dialog's own text height
constexpr int kNoteFont = 11;
constexpr int kTextPad = 4;  // round the pane's own texts
// The caption under the drawing, in the dialog's own text height.
constexpr int kCaptionHeight = kMessageFont + 2 * kTextPad;
// Painting a new view's selection: a step at a time, each no longer than
// this, with the dialog's messages handled between them; finding its shapes
// looks at this many of the selection's a step.
constexpr double kStepMs = 12;
constexpr size_t kScanStep = size_t{1} << 18;
constexpr UINT_PTR kStepTimer = 1;
constexpr double kDotRadius = 1.5;
constexpr double kBandWidth = 3;
constexpr double kArcStep = 3;  // pixels along an arc per straight piece
// Texts smaller than this (pixels) are too small to read in the context.
constexpr double kSmallestContextText = 2;

const Gp::Color kSheet(255, 255, 255, 255);
const Gp::Color kSheetEdge(255, 160, 160, 160);
const Gp::Color kContext(255, 200, 200, 200);
const Gp::Color kPick(255, 208, 32, 32);
const Gp::Color kMessageText(255, 0, 0, 0);
const Gp::Color kMessageBox(230, 255, 255, 240);
const Gp::Color kNoteText(255, 110, 110, 110);
const Gp::Color kCaptionText(255, 0, 0, 0);
const Gp::Color kCaptionKind(255, 80, 80, 80);

Gp::Color ColourOf(uint32_t c) {
    return Gp::Color(255, static_cast<BYTE>(c & 0xFF), static_cast<BYTE>((c >> 8) & 0xFF),
                     static_cast<BYTE>((c >> 16) & 0xFF));
}

Gp::PointF Pixel(const View& v, ShapePoint p) {
    const ShapePoint q = v.ToPixelNear(p);
    return Gp::PointF(static_cast<Gp::REAL>(q.x), static_cast<Gp::REAL>(q.y));
}

const WCHAR* W(std::u16string_view s) { return reinterpret_cast<const WCHAR*>(s.data()); }

}  // namespace

// Faces that draw Japanese, in the order they are tried where a text's own
// font or the dialog's face is missing (GDI+ finds only installed faces,
// not the substitutes GDI would take).
constexpr const wchar_t* kFallbackFaces[] = {L"Meiryo UI", L"MS UI Gothic", L"Yu Gothic UI",
                                             L"IPAGothic", L"Noto Sans CJK JP"};

// Font families by the name a text gives, a face that draws Japanese where
// that name is not installed. Finding a family is slow: each is looked up
// once for the pane's life.
class FontFamilies {
public:
    explicit FontFamilies(const std::wstring& face) {
        fallback_ = std::make_unique<Gp::FontFamily>(face.c_str());
        for (const wchar_t* name : kFallbackFaces) {
            if (fallback_->IsAvailable()) break;
            fallback_ = std::make_unique<Gp::FontFamily>(name);
        }
        if (!fallback_->IsAvailable()) fallback_.reset(Gp::FontFamily::GenericSansSerif()->Clone());
    }

    // The pane's own words.
    const Gp::FontFamily& Own() const { return *fallback_; }

    const Gp::FontFamily& For(std::u16string_view name) {
        // Fonts are named in angle brackets in the library's records.
        if (name.size() >= 2 && name.front() == u'<' && name.back() == u'>') {
            name = name.substr(1, name.size() - 2);
        }
        auto found = families_.find(std::u16string(name));
        if (found == families_.end()) {
            const std::wstring wide(name.begin(), name.end());
            auto family = std::make_unique<Gp::FontFamily>(wide.c_str());
            if (!family->IsAvailable()) family.reset();
            found = families_.emplace(std::u16string(name), std::move(family)).first;
        }
        return found->second ? *found->second : *fallback_;
    }

private:
    std::unique_ptr<Gp::FontFamily> fallback_;
    std::map<std::u16string, std::unique_ptr<Gp::FontFamily>> families_;
};

namespace {

// Paints shapes in one graphics at one view. `override` paints every shape
// in one colour (the faint context); otherwise each takes its own.
class ShapePainter {
public:
    ShapePainter(Gp::Graphics& g, const View& view, FontFamilies& families, UINT dpi)
        : g_(g), view_(view), families_(families), dpi_(dpi) {
        pen_.SetLineCap(Gp::LineCapRound, Gp::LineCapRound, Gp::DashCapRound);
    }

    void Paint(const Shape& s, const ShapeList& list, const Gp::Color* override = nullptr) {
        // The figure's own colours as they can be read on the white sheet.
        const Gp::Color colour = override ? *override : ColourOf(InkOnWhite(s.colour));
        const Gp::REAL line = static_cast<Gp::REAL>(std::max(1.0, dpi_ / 96.0));
        switch (s.kind) {
            case ShapeKind::Segment:
            case ShapeKind::Band: {
                const Gp::REAL width = s.kind == ShapeKind::Band
                                           ? static_cast<Gp::REAL>(kBandWidth * dpi_ / 96)
                                           : line;
                g_.DrawLine(Pen(colour, width), Pixel(view_, s.segment.a),
                            Pixel(view_, s.segment.b));
                break;
            }
            case ShapeKind::Arc: {
                const std::vector<Gp::PointF> points = ArcPoints(s.arc);
                g_.DrawLines(Pen(colour, line), points.data(), static_cast<INT>(points.size()));
                break;
            }
            case ShapeKind::Polygon: {
                Gp::PointF corners[4];
                for (int k = 0; k < s.count; ++k) corners[k] = Pixel(view_, s.polygon.corners[k]);
                g_.FillPolygon(Brush(colour), corners, s.count);
                break;
            }
            case ShapeKind::Disc: {
                Gp::GraphicsPath path(Gp::FillModeAlternate);
                for (const double r : {s.disc.radius, s.disc.inner}) {
                    if (r <= 0) continue;
                    const ArcShape outline{s.disc.centre, r, 0, 360, s.disc.flatness, s.disc.tilt};
                    const std::vector<Gp::PointF> points = ArcPoints(outline);
                    path.AddPolygon(points.data(), static_cast<INT>(points.size()));
                }
                g_.FillPath(Brush(colour), &path);
                break;
            }
            case ShapeKind::Text:
                Text(s.text, list, colour, override != nullptr);
                break;
            case ShapeKind::Dot: {
                const Gp::PointF p = Pixel(view_, s.dot.at);
                const Gp::REAL r = static_cast<Gp::REAL>(kDotRadius * dpi_ / 96);
                g_.FillEllipse(Brush(colour), p.X - r, p.Y - r, 2 * r, 2 * r);
                break;
            }
            case ShapeKind::Pick: {
                const Gp::PointF p = Pixel(view_, s.dot.at);
                const Gp::REAL arm = static_cast<Gp::REAL>(Scaled(kPickArm, dpi_));
                g_.DrawLine(Pen(kPick, line), p.X - arm, p.Y - arm, p.X + arm, p.Y + arm);
                g_.DrawLine(Pen(kPick, line), p.X - arm, p.Y + arm, p.X + arm, p.Y - arm);
                const std::wstring number = std::to_wstring(s.count);
                Gp::Font font(&families_.Own(), static_cast<Gp::REAL>(Scaled(kNoteFont, dpi_)),
                              Gp::FontStyleRegular, Gp::UnitPixel);
                g_.DrawString(number.c_str(), -1, &font, Gp::PointF(p.X + arm, p.Y + arm / 2),
                              Brush(kPick));
                break;
            }
        }
    }

private:
    Gp::Graphics& g_;
    const View& view_;
    FontFamilies& families_;
    UINT dpi_;
    // One pen and one brush, changed only when the colour or width does: a
    // selection paints thousands of shapes in one colour.
    Gp::Pen pen_{Gp::Color(), 1};
    Gp::SolidBrush brush_{Gp::Color()};

    Gp::Pen* Pen(const Gp::Color& colour, Gp::REAL width) {
        Gp::Color now;
        pen_.GetColor(&now);
        if (now.GetValue() != colour.GetValue()) pen_.SetColor(colour);
        if (pen_.GetWidth() != width) pen_.SetWidth(width);
        return &pen_;
    }
    Gp::SolidBrush* Brush(const Gp::Color& colour) {
        Gp::Color now;
        brush_.GetColor(&now);
        if (now.GetValue() != colour.GetValue()) brush_.SetColor(colour);
        return &brush_;
    }

    // An arc as short straight pieces, a few pixels each.
    std::vector<Gp::PointF> ArcPoints(const ArcShape& a) const {
        const double length =
            a.radius * view_.PixelsPerUnit() * std::fabs(a.sweep) * myfunc::kPiOver180;
        const int pieces = static_cast<int>(std::clamp(length / kArcStep, 4.0, 720.0));
        std::vector<Gp::PointF> points;
        points.reserve(static_cast<size_t>(pieces) + 1);
        for (int k = 0; k <= pieces; ++k) {
            points.push_back(Pixel(view_, ArcPoint(a, a.start + a.sweep * k / pieces)));
        }
        return points;
    }

    // A text on its baseline, turned about its start, as tall as its kind.
    void Text(const TextShape& t, const ShapeList& list, const Gp::Color& colour, bool context) {
        const double height = t.height * view_.PixelsPerUnit();
        if (!(height >= (context ? kSmallestContextText : 1)) || height > 1e5) return;
        const Gp::FontFamily& family = families_.For(list.String(t.font));
        Gp::Font font(&family, static_cast<Gp::REAL>(height), Gp::FontStyleRegular, Gp::UnitPixel);
        const double ascent = height * family.GetCellAscent(Gp::FontStyleRegular) /
                              std::max<UINT16>(1, family.GetEmHeight(Gp::FontStyleRegular));
        const Gp::PointF at = Pixel(view_, t.origin);
        Gp::Matrix kept;
        g_.GetTransform(&kept);
        g_.TranslateTransform(at.X, at.Y);
        g_.RotateTransform(static_cast<Gp::REAL>(-t.angle));
        const std::u16string text(list.String(t.text));
        g_.DrawString(W(text), static_cast<INT>(text.size()), &font,
                      Gp::PointF(0, static_cast<Gp::REAL>(-ascent)),
                      Gp::StringFormat::GenericTypographic(), Brush(colour));
        g_.SetTransform(&kept);
    }
};

void Prepare(Gp::Graphics& g) {
    g.SetSmoothingMode(Gp::SmoothingModeAntiAlias);
    g.SetTextRenderingHint(Gp::TextRenderingHintAntiAliasGridFit);
    g.SetPixelOffsetMode(Gp::PixelOffsetModeHalf);
}

Gp::RectF RectF(const RECT& r) {
    return Gp::RectF(static_cast<Gp::REAL>(r.left), static_cast<Gp::REAL>(r.top),
                     static_cast<Gp::REAL>(r.right - r.left),
                     static_cast<Gp::REAL>(r.bottom - r.top));
}

// The frame fitted to the sheet.
View SheetView(const ShapeBox& frame, const RECT& sheet) {
    return View(frame, sheet.left, sheet.top, sheet.right - sheet.left, sheet.bottom - sheet.top);
}

double Milliseconds(const LARGE_INTEGER& from) {
    LARGE_INTEGER now{}, frequency{};
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(now.QuadPart - from.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

// Lines of the pane's own words: laid out, measured and drawn alike.
class Words {
public:
    Words(Gp::Graphics& g, const Gp::FontFamily& family, int pixels)
        : g_(g),
          font_(&family, static_cast<Gp::REAL>(pixels), Gp::FontStyleRegular, Gp::UnitPixel) {
        format_.SetFormatFlags(format_.GetFormatFlags() | Gp::StringFormatFlagsNoWrap |
                               Gp::StringFormatFlagsMeasureTrailingSpaces);
    }

    double Width(std::u16string_view text) const {
        if (text.empty()) return 0;
        Gp::RectF box;
        g_.MeasureString(W(text), static_cast<INT>(text.size()), &font_, Gp::PointF(0, 0), &format_,
                         &box);
        return box.Width;
    }
    Gp::REAL LineHeight() const { return font_.GetHeight(&g_); }
    std::vector<std::u16string> Wrap(std::u16string_view text, double width) const {
        return WrapPhrases(text, width, [this](std::u16string_view s) { return Width(s); });
    }
    void Draw(std::u16string_view text, Gp::REAL x, Gp::REAL y, Gp::Brush* ink) const {
        g_.DrawString(W(text), static_cast<INT>(text.size()), &font_, Gp::PointF(x, y), &format_,
                      ink);
    }

private:
    Gp::Graphics& g_;
    Gp::Font font_;
    Gp::StringFormat format_{Gp::StringFormat::GenericTypographic()};
};

// The distinct lines the pane has laid out, for the report; a few suffice.
constexpr size_t kLaidOutKept = 200;

bool Overlaps(const Gp::RectF& a, const Gp::RectF& b) {
    return a.X < b.X + b.Width && b.X < a.X + a.Width && a.Y < b.Y + b.Height &&
           b.Y < a.Y + a.Height;
}

}  // namespace

PreviewPane::PreviewPane() {
    Gp::GdiplusStartupInput input;
    Gp::GdiplusStartup(&gdiplus_, &input, nullptr);
}

PreviewPane::~PreviewPane() {
    if (base_) DeleteObject(base_);
    if (back_) DeleteObject(back_);
    families_.reset();  // GDI+ objects go before GDI+ does
    if (gdiplus_) Gp::GdiplusShutdown(gdiplus_);
}

HWND PreviewPane::Create(HWND parent, const std::wstring& face, COLORREF background) {
    face_ = face;
    background_ = background;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &WindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
    wc.lpszClassName = kClassName;
    RegisterClassExW(&wc);  // fails harmlessly when it is registered already
    hwnd_ =
        CreateWindowExW(0, kClassName, L"", WS_CHILD, 0, 0, 0, 0, parent, nullptr, instance, this);
    return hwnd_;
}

void PreviewPane::SetDpi(UINT dpi) { dpi_ = dpi; }

void PreviewPane::ChangeStarted() { QueryPerformanceCounter(&changeStart_); }

void PreviewPane::Show(const Preview& preview) {
    preview_ = &preview;
    if (!hwnd_ || !IsWindowVisible(hwnd_)) return;
    InvalidateRect(hwnd_, nullptr, FALSE);
    UpdateWindow(hwnd_);
}

LRESULT PreviewPane::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_ERASEBKGND:
            return 1;  // the whole pane is painted at once, from its buffer
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd_, &ps);
            // Short of memory, the pane stays as it was, and the paint ends.
            try {
                Paint(dc);
            } catch (const std::bad_alloc&) {
            }
            EndPaint(hwnd_, &ps);
            return 0;
        }
        case WM_TIMER:
            if (wParam == kStepTimer) {
                KillTimer(hwnd_, kStepTimer);
                ContinueBase();
            }
            return 0;
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        default:
            return DefWindowProcW(hwnd_, msg, wParam, lParam);
    }
}

// Short of memory, the pane stays as it was.
LRESULT PreviewPane::OutOfMemory(UINT) { return 0; }

RECT PreviewPane::Sheet(int width, int height) const {
    const int m = Scaled(kMargin, dpi_);
    return RECT{m, m, std::max(m, width - m), std::max(m, height - m)};
}

RECT PreviewPane::Drawing(const RECT& sheet) const {
    RECT r = sheet;
    r.bottom = std::max(r.top, r.bottom - Scaled(kCaptionHeight, dpi_));
    return r;
}

void PreviewPane::StartBase(HDC dc, int width, int height) {
    Gp::Graphics g(dc);
    Prepare(g);
    const RECT sheet = Sheet(width, height);
    const RECT all{0, 0, width, height};
    Gp::SolidBrush around(
        Gp::Color(255, GetRValue(background_), GetGValue(background_), GetBValue(background_)));
    g.FillRectangle(&around, RectF(all));
    Gp::SolidBrush white(kSheet);
    g.FillRectangle(&white, RectF(sheet));
    Gp::Pen edge(kSheetEdge, 1);
    g.DrawRectangle(&edge, RectF(sheet));
    // The selection comes in steps, after the figure is shown.
    shown_.clear();
    painted_ = leftOut_ = 0;
    stage_ = Stage::Begin;
}

void PreviewPane::ContinueBase() {
    if (!preview_ || !base_ || baseDpi_ == 0 || preview_->Frame().Empty()) return;
    LARGE_INTEGER start{};
    QueryPerformanceCounter(&start);
    const RECT drawing = Drawing(Sheet(width_, height_));
    const View view = SheetView(preview_->Frame(), drawing);
    // Finding the view's selection shapes is steps of their own, before any
    // is painted.
    switch (stage_) {
        case Stage::Begin:
            preview_->BeginContext(view.Shown(), kMaxContextShapes);
            stage_ = Stage::Scan;
            [[fallthrough]];
        case Stage::Scan:
            if (preview_->ScanContext(kScanStep)) stage_ = Stage::Choose;
            break;
        case Stage::Choose:
            leftOut_ = preview_->ChooseContext(shown_);
            painted_ = 0;
            stage_ = Stage::Paint;
            break;
        case Stage::Paint: {
            HDC screen = GetDC(hwnd_);
            HDC baseDc = CreateCompatibleDC(screen);
            HGDIOBJ old = SelectObject(baseDc, base_);
            {
                Gp::Graphics g(baseDc);
                Prepare(g);
                g.SetClip(RectF(drawing));
                ShapePainter painter(g, view, *families_, dpi_);
                const ShapeList& context = preview_->Context();
                while (painted_ < shown_.size()) {
                    painter.Paint(context.shapes[shown_[painted_++]], context, &kContext);
                    if (painted_ % 8 == 0 && Milliseconds(start) > kStepMs) break;
                }
            }
            SelectObject(baseDc, old);
            DeleteDC(baseDc);
            ReleaseDC(hwnd_, screen);
            if (painted_ == shown_.size()) stage_ = Stage::Done;
            break;
        }
        case Stage::Done:
            return;
    }
    longestStepMs_ = std::max(longestStepMs_, Milliseconds(start));
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void PreviewPane::PaintOverlay(HDC dc, int width, int height) {
    if (!preview_) return;
    Gp::Graphics g(dc);
    Prepare(g);
    const RECT sheet = Sheet(width, height);
    const RECT drawing = Drawing(sheet);
    const Gp::REAL pad = static_cast<Gp::REAL>(Scaled(kTextPad, dpi_));
    const Gp::REAL innerWidth = static_cast<Gp::REAL>(sheet.right - sheet.left) - 2 * pad;
    const ShapeBox frame = preview_->Frame();
    std::vector<Gp::RectF> picks;  // where the picked points and their numbers are
    if (!frame.Empty()) {
        g.SetClip(RectF(drawing));
        const View view = SheetView(frame, drawing);
        ShapePainter painter(g, view, *families_, dpi_);
        for (const Shape& s : preview_->Picks().shapes) {
            painter.Paint(s, preview_->Picks());
            const Gp::PointF p = Pixel(view, s.dot.at);
            const Gp::REAL arm = static_cast<Gp::REAL>(Scaled(kPickArm, dpi_));
            const auto label = static_cast<Gp::REAL>(Scaled(kNoteFont, dpi_));
            picks.emplace_back(p.X - arm, p.Y - arm, 2 * arm + 2 * label, 2 * arm + label);
        }
        for (const Shape& s : preview_->Figure().shapes) painter.Paint(s, preview_->Figure());
        g.ResetClip();
    }

    Gp::SolidBrush box(kMessageBox);
    if (leftOut_ > 0) {
        // On a box of its own, in the first corner where no picked point is.
        const std::u16string text =
            u"ほか " + Utf8ToUtf16(std::to_string(leftOut_)) + u" 個の図形は省略";
        const Words words(g, families_->Own(), Scaled(kNoteFont, dpi_));
        const Gp::REAL w = static_cast<Gp::REAL>(words.Width(text)) + 2 * pad;
        const Gp::REAL h = words.LineHeight() + pad;
        const Gp::REAL left = static_cast<Gp::REAL>(drawing.left) + 1;
        const Gp::REAL right = static_cast<Gp::REAL>(drawing.right) - 1 - w;
        const Gp::REAL top = static_cast<Gp::REAL>(drawing.top) + 1;
        const Gp::REAL bottom = static_cast<Gp::REAL>(drawing.bottom) - h;
        const Gp::RectF corners[] = {
            {right, top, w, h}, {left, top, w, h}, {right, bottom, w, h}, {left, bottom, w, h}};
        Gp::RectF at = corners[0];
        for (const Gp::RectF& c : corners) {
            if (std::none_of(picks.begin(), picks.end(),
                             [&](const Gp::RectF& p) { return Overlaps(c, p); })) {
                at = c;
                break;
            }
        }
        g.FillRectangle(&box, at);
        Gp::SolidBrush ink(kNoteText);
        words.Draw(text, at.X + pad, at.Y + pad / 2, &ink);
        LaidOut(u"note " + text);
    }

    // The caption: the value text as the answer carries it, and its kind.
    const Words caption(g, families_->Own(), Scaled(kMessageFont, dpi_));
    const Gp::REAL line = static_cast<Gp::REAL>(drawing.bottom);
    Gp::Pen rule(kSheetEdge, 1);
    g.DrawLine(&rule, static_cast<Gp::REAL>(sheet.left), line, static_cast<Gp::REAL>(sheet.right),
               line);
    const PreviewCaption& c = preview_->Caption();
    if (!c.text.empty()) {
        const Gp::REAL y =
            line + (static_cast<Gp::REAL>(Scaled(kCaptionHeight, dpi_)) - caption.LineHeight()) / 2;
        const Gp::REAL kindWidth = static_cast<Gp::REAL>(caption.Width(c.kind));
        Gp::SolidBrush ink(kCaptionText), grey(kCaptionKind);
        caption.Draw(c.kind, static_cast<Gp::REAL>(sheet.right) - pad - kindWidth, y, &grey);
        // A value text too long for the line gives way to the kind.
        const Gp::RectF room(static_cast<Gp::REAL>(sheet.left) + pad, y,
                             std::max<Gp::REAL>(0, innerWidth - kindWidth - 2 * pad),
                             caption.LineHeight());
        g.SetClip(room);
        caption.Draw(c.text, room.X, y, &ink);
        g.ResetClip();
        LaidOut(u"caption " + c.text + u" | " + c.kind);
    }

    // What the figure took other than as typed, just above the caption.
    std::vector<std::u16string> notes;
    for (const std::u16string& n : preview_->Notes()) {
        for (std::u16string& l : caption.Wrap(n, innerWidth - 2 * pad))
            notes.push_back(std::move(l));
    }
    if (!notes.empty()) {
        const Gp::REAL h = caption.LineHeight();
        const Gp::REAL top = line - pad - h * static_cast<Gp::REAL>(notes.size());
        g.FillRectangle(&box, static_cast<Gp::REAL>(sheet.left) + 1, top - pad,
                        innerWidth + 2 * pad - 2, line - top + pad);
        Gp::SolidBrush ink(kMessageText);
        for (size_t k = 0; k < notes.size(); ++k) {
            caption.Draw(notes[k], static_cast<Gp::REAL>(sheet.left) + 2 * pad,
                         top + h * static_cast<Gp::REAL>(k), &ink);
            LaidOut(u"notes " + notes[k]);
        }
    }

    // Why there is no figure, in the middle of the drawing.
    if (!preview_->Message().empty()) {
        const std::vector<std::u16string> lines =
            caption.Wrap(preview_->Message(), innerWidth - 4 * pad);
        const Gp::REAL h = caption.LineHeight();
        const Gp::REAL all = h * static_cast<Gp::REAL>(lines.size());
        const Gp::REAL middle = static_cast<Gp::REAL>(drawing.top + drawing.bottom) / 2;
        g.FillRectangle(&box, static_cast<Gp::REAL>(sheet.left) + pad, middle - all / 2 - 2 * pad,
                        innerWidth, all + 4 * pad);
        Gp::SolidBrush ink(kMessageText);
        const Gp::REAL centre = static_cast<Gp::REAL>(sheet.left + sheet.right) / 2;
        for (size_t k = 0; k < lines.size(); ++k) {
            const Gp::REAL w = static_cast<Gp::REAL>(caption.Width(lines[k]));
            caption.Draw(lines[k], centre - w / 2, middle - all / 2 + h * static_cast<Gp::REAL>(k),
                         &ink);
            LaidOut(u"message " + lines[k]);
        }
    }
}

void PreviewPane::LaidOut(std::u16string line) {
    if (laidOut_.size() < kLaidOutKept &&
        std::find(laidOut_.begin(), laidOut_.end(), line) == laidOut_.end()) {
        laidOut_.push_back(std::move(line));
    }
}

void PreviewPane::Paint(HDC dc) {
    RECT client{};
    GetClientRect(hwnd_, &client);
    const int width = client.right, height = client.bottom;
    if (width <= 0 || height <= 0) return;
    // Looked up at the first paint, not when a hidden pane is made.
    if (!families_) families_ = std::make_unique<FontFamilies>(face_);
    HDC baseDc = CreateCompatibleDC(dc), backDc = CreateCompatibleDC(dc);
    if (width != width_ || height != height_ || !base_) {
        if (base_) DeleteObject(base_);
        if (back_) DeleteObject(back_);
        base_ = CreateCompatibleBitmap(dc, width, height);
        back_ = CreateCompatibleBitmap(dc, width, height);
        width_ = width, height_ = height;
        baseDpi_ = 0;  // nothing kept
    }
    HGDIOBJ oldBase = SelectObject(baseDc, base_), oldBack = SelectObject(backDc, back_);

    const ShapeBox frame = preview_ ? preview_->Frame() : ShapeBox{};
    if (baseDpi_ != dpi_ || frame != baseFrame_) {
        StartBase(baseDc, width, height);
        baseFrame_ = frame, baseDpi_ = dpi_;
    }
    BitBlt(backDc, 0, 0, width, height, baseDc, 0, 0, SRCCOPY);
    PaintOverlay(backDc, width, height);
    BitBlt(dc, 0, 0, width, height, backDc, 0, 0, SRCCOPY);
    SelectObject(baseDc, oldBase);
    SelectObject(backDc, oldBack);
    DeleteDC(baseDc);
    DeleteDC(backDc);

    // The selection still to paint goes on after the dialog's messages.
    if (preview_ && !frame.Empty() && stage_ != Stage::Done) {
        SetTimer(hwnd_, kStepTimer, USER_TIMER_MINIMUM, nullptr);
    }
    if (changeStart_.QuadPart != 0) {
        changeMs_.push_back(Milliseconds(changeStart_));
        changeStart_.QuadPart = 0;
    }
}

std::string PreviewPane::Report() const {
    RECT client{};
    GetClientRect(hwnd_, &client);
    const RECT sheet = Sheet(client.right, client.bottom);
    const RECT drawing = Drawing(sheet);
    const ShapeBox frame = preview_ ? preview_->Frame() : ShapeBox{};
    char line[256];
    std::snprintf(line, sizeof line,
                  "pane-sheet %ld %ld %ld %ld\npane-drawing %ld %ld %ld %ld\n"
                  "pane-frame %.17g %.17g %.17g %.17g\npane-longest-step-ms %.2f\n",
                  sheet.left, sheet.top, sheet.right - sheet.left, sheet.bottom - sheet.top,
                  drawing.left, drawing.top, drawing.right - drawing.left,
                  drawing.bottom - drawing.top, frame.minX, frame.minY, frame.maxX, frame.maxY,
                  longestStepMs_);
    std::string report = line;
    for (const std::u16string& text : laidOut_) report += "pane-text " + Utf16ToUtf8(text) + "\n";
    report += "pane-change-ms";
    for (const double ms : changeMs_) {
        std::snprintf(line, sizeof line, " %.2f", ms);
        report += line;
    }
    return report + "\n";
}

}  // namespace tarvik
