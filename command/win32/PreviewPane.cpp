#include "PreviewPane.h"

#include <windowsx.h>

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

#include "DialogDesign.h"
#include "Dpi.h"
#include "LabelFont.h"
#include "LocaleNumbers.h"
#include "MyFunc.h"
#include "TextWrap.h"
#include "Unicode.h"
#include "Unit1.h"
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
// Painting a new view's selection: a step at a time, with the dialog's
// messages handled between them. A step looks at the clock after each unit
// of its work (a part of the selection searched, a shape painted) and ends
// at the first past this.
constexpr double kStepMs = 8;
constexpr UINT_PTR kStepTimer = 1;
// The last view's picture stands in for a new one only this much larger or
// smaller: beyond, it would be a blur or a speck.
constexpr double kMostStandInScale = 16;
constexpr size_t kLooksKept = 200;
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

}  // namespace

// Lines of the pane's own words: laid out, measured and drawn alike.
class Words {
public:
    Words(Gp::Graphics& g, const Gp::FontFamily& family, int pixels)
        : g_(g),
          family_(family),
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
    // The font's cell above and below the baseline, in pixels.
    Gp::REAL Ascent() const { return Cell(family_.GetCellAscent(Gp::FontStyleRegular)); }
    Gp::REAL Descent() const { return Cell(family_.GetCellDescent(Gp::FontStyleRegular)); }
    std::vector<std::u16string> Wrap(std::u16string_view text, double width) const {
        return WrapPhrases(text, width, [this](std::u16string_view s) { return Width(s); });
    }
    void Draw(std::u16string_view text, Gp::REAL x, Gp::REAL y, Gp::Brush* ink) const {
        g_.DrawString(W(text), static_cast<INT>(text.size()), &font_, Gp::PointF(x, y), &format_,
                      ink);
    }

private:
    Gp::Graphics& g_;
    const Gp::FontFamily& family_;
    Gp::Font font_;
    Gp::StringFormat format_{Gp::StringFormat::GenericTypographic()};

    Gp::REAL Cell(UINT16 units) const {
        return font_.GetSize() * units /
               std::max<Gp::REAL>(1, family_.GetEmHeight(Gp::FontStyleRegular));
    }
};

namespace {

// The whole pixels from `a` to `z` (top left, bottom right), `more` round.
RECT Around(Gp::PointF a, Gp::PointF z, Gp::REAL more) {
    return RECT{static_cast<LONG>(std::floor(a.X - more)),
                static_cast<LONG>(std::floor(a.Y - more)), static_cast<LONG>(std::ceil(z.X + more)),
                static_cast<LONG>(std::ceil(z.Y + more))};
}

std::string Boxes(const char* name, const std::vector<RECT>& boxes) {
    std::string out;
    for (const RECT& r : boxes) {
        out += std::string(name) + " " + std::to_string(r.left) + " " + std::to_string(r.top) +
               " " + std::to_string(r.right - r.left) + " " + std::to_string(r.bottom - r.top) +
               "\n";
    }
    return out;
}

// The distinct lines the pane has laid out, for the report; a few suffice.
constexpr size_t kLaidOutKept = 200;

}  // namespace

PreviewPane::PreviewPane() {
    Gp::GdiplusStartupInput input;
    Gp::GdiplusStartup(&gdiplus_, &input, nullptr);
}

PreviewPane::~PreviewPane() {
    for (HBITMAP b : {base_, back_, next_, sheet_}) {
        if (b) DeleteObject(b);
    }
    families_.reset();  // GDI+ objects go before GDI+ does
    if (gdiplus_) Gp::GdiplusShutdown(gdiplus_);
}

HWND PreviewPane::Create(HWND parent, const std::wstring& face, COLORREF background) {
    face_ = face;
    background_ = background;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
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

void PreviewPane::FindFonts() {
    // Looked up at the first paint, not when a hidden pane is made.
    if (!families_) families_ = std::make_unique<FontFamilies>(face_);
    if (textDpi_ == dpi_) return;
    // Text sizes whose glyphs the pane's face draws whole at this DPI.
    WCHAR name[LF_FACESIZE] = {};
    families_->Own().GetFamilyName(name);
    const auto whole = [&name](int height) {
        const auto make = [&name](int h) {
            return dialog::MakeFont(name, h, DEFAULT_CHARSET, DEFAULT_PITCH | FF_DONTCARE);
        };
        return WholeGlyphsHeight(height, make);
    };
    messagePixels_ = whole(Scaled(kMessageFont, dpi_));
    notePixels_ = whole(Scaled(kNoteFont, dpi_));
    textDpi_ = dpi_;
}

void PreviewPane::ChangeStarted() { QueryPerformanceCounter(&changeStart_); }

void PreviewPane::Show(const Preview& preview) {
    preview_ = &preview;
    textsLaidOut_ = false;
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
        // The look into the drawing. None of it takes the focus: the user
        // types on where they were.
        case WM_MOUSEWHEEL: {
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};  // on the screen
            ScreenToClient(hwnd_, &p);
            const ShapeBox before = Frame();
            const double notches = GET_WHEEL_DELTA_WPARAM(wParam) / double{WHEEL_DELTA};
            if (preview_)
                look_.Zoom(preview_->Frame(), DrawingRect(), {p.x + 0.5, p.y + 0.5}, notches);
            if (Frame() != before) Looked("zoom", p.x + 0.5, p.y + 0.5, before);
            return 0;
        }
        case WM_LBUTTONDOWN:
        case WM_MBUTTONDOWN:
            dragging_ = true;
            dragFrom_ = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            SetCapture(hwnd_);
            SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32646)));  // the four arrows
            return 0;
        case WM_MOUSEMOVE:
            if (dragging_ && preview_) {
                const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                const double dx = p.x - dragFrom_.x, dy = p.y - dragFrom_.y;
                if (dx == 0 && dy == 0) return 0;
                dragFrom_ = p;
                const ShapeBox before = Frame();
                look_.Pan(preview_->Frame(), DrawingRect(), dx, dy);
                if (Frame() != before) Looked("pan", dx, dy, before);
            }
            return 0;
        case WM_LBUTTONUP:
        case WM_MBUTTONUP:
            if (dragging_) ReleaseCapture();
            return 0;
        case WM_CAPTURECHANGED:
            dragging_ = false;
            return 0;
        case WM_LBUTTONDBLCLK:
            Fit();
            return 0;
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
    r.bottom = std::max(r.top, r.bottom - texts_.captionHeight - texts_.bandHeight);
    return r;
}

void PreviewPane::PaintSheet() {
    HDC screen = GetDC(hwnd_);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, sheet_);
    {
        Gp::Graphics g(dc);
        Prepare(g);
        const RECT sheet = Sheet(width_, height_);
        const RECT all{0, 0, width_, height_};
        Gp::SolidBrush around(
            Gp::Color(255, GetRValue(background_), GetGValue(background_), GetBValue(background_)));
        g.FillRectangle(&around, RectF(all));
        Gp::SolidBrush white(kSheet);
        g.FillRectangle(&white, RectF(sheet));
        Gp::Pen edge(kSheetEdge, 1);
        g.DrawRectangle(&edge, RectF(sheet));
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(hwnd_, screen);
    sheetDpi_ = dpi_;
}

void PreviewPane::StartBase(const ShapeBox& frame, const RECT& drawing) {
    if (sheetDpi_ != dpi_) PaintSheet();
    // Until the new view's selection is whole, the kept picture moved and
    // scaled to it stands in, on a fresh sheet.
    HDC screen = GetDC(hwnd_);
    HDC sheetDc = CreateCompatibleDC(screen), baseDc = CreateCompatibleDC(screen),
        nextDc = CreateCompatibleDC(screen);
    HGDIOBJ oldSheet = SelectObject(sheetDc, sheet_), oldBase = SelectObject(baseDc, base_),
            oldNext = SelectObject(nextDc, next_);
    BitBlt(nextDc, 0, 0, width_, height_, sheetDc, 0, 0, SRCCOPY);
    const RECT& wasDrawing = baseDrawing_;
    if (baseDpi_ == dpi_ && !baseFrame_.Empty() && !frame.Empty() && !IsRectEmpty(&wasDrawing) &&
        !IsRectEmpty(&drawing)) {
        const ShapeBox was = SheetView(baseFrame_, wasDrawing).Shown();
        const View now = SheetView(frame, drawing);
        const ShapePoint from = now.ToPixel({was.minX, was.maxY});
        const ShapePoint to = now.ToPixel({was.maxX, was.minY});
        const double scale = (to.x - from.x) / (wasDrawing.right - wasDrawing.left);
        if (scale * kMostStandInScale >= 1 && scale <= kMostStandInScale &&
            std::fabs(from.x) < View::kFarPixels && std::fabs(from.y) < View::kFarPixels) {
            const int saved = SaveDC(nextDc);
            IntersectClipRect(nextDc, drawing.left, drawing.top, drawing.right, drawing.bottom);
            SetStretchBltMode(nextDc, COLORONCOLOR);
            StretchBlt(nextDc, static_cast<int>(std::lround(from.x)),
                       static_cast<int>(std::lround(from.y)),
                       static_cast<int>(std::lround(to.x - from.x)),
                       static_cast<int>(std::lround(to.y - from.y)), baseDc, wasDrawing.left,
                       wasDrawing.top, wasDrawing.right - wasDrawing.left,
                       wasDrawing.bottom - wasDrawing.top, SRCCOPY);
            RestoreDC(nextDc, saved);
        }
    }
    // The stand-in is shown; the new picture starts as the sheet alone.
    BitBlt(baseDc, 0, 0, width_, height_, nextDc, 0, 0, SRCCOPY);
    BitBlt(nextDc, 0, 0, width_, height_, sheetDc, 0, 0, SRCCOPY);
    SelectObject(sheetDc, oldSheet);
    SelectObject(baseDc, oldBase);
    SelectObject(nextDc, oldNext);
    DeleteDC(sheetDc);
    DeleteDC(baseDc);
    DeleteDC(nextDc);
    ReleaseDC(hwnd_, screen);
    baseFrame_ = frame;
    baseDpi_ = dpi_;
    baseDrawing_ = drawing;
    shown_.clear();
    painted_ = 0;
    stage_ = frame.Empty() ? Stage::Done : Stage::Begin;
    if (frame.Empty()) leftOut_ = 0;
}

void PreviewPane::ContinueBase() {
    if (!preview_ || !next_ || stage_ == Stage::Done) return;
    LARGE_INTEGER start{};
    QueryPerformanceCounter(&start);
    const auto timeUp = [&start] { return Milliseconds(start) > kStepMs; };
    const RECT& drawing = baseDrawing_;
    const View view = SheetView(baseFrame_, drawing);
    if (stage_ == Stage::Begin) {
        preview_->BeginContext(view.Shown(), kMaxContextShapes);
        stage_ = Stage::Find;
    }
    if (stage_ == Stage::Find && preview_->ContinueContext(timeUp)) {
        nextLeftOut_ = preview_->ChooseContext(shown_);
        painted_ = 0;
        stage_ = Stage::Paint;
    }
    if (stage_ == Stage::Paint && !timeUp()) {
        HDC screen = GetDC(hwnd_);
        HDC nextDc = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(nextDc, next_);
        {
            Gp::Graphics g(nextDc);
            Prepare(g);
            g.SetClip(RectF(drawing));
            ShapePainter painter(g, view, *families_, dpi_);
            const ShapeList& context = preview_->Context();
            while (painted_ < shown_.size()) {
                painter.Paint(context.shapes[shown_[painted_++]], context, &kContext);
                if (timeUp()) break;
            }
        }
        SelectObject(nextDc, old);
        DeleteDC(nextDc);
        ReleaseDC(hwnd_, screen);
        if (painted_ == shown_.size()) {
            // Whole: the new picture is shown in place of the stand-in.
            std::swap(base_, next_);
            leftOut_ = nextLeftOut_;
            stage_ = Stage::Done;
        }
    }
    stepMs_.push_back(Milliseconds(start));
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void PreviewPane::LayOutTexts(HDC dc, int width, int height) {
    texts_ = {};
    Gp::Graphics g(dc);
    Prepare(g);
    const RECT sheet = Sheet(width, height);
    const double pad = Scaled(kTextPad, dpi_);
    const double innerWidth = static_cast<double>(sheet.right - sheet.left) - 2 * pad;
    const Words words(g, families_->Own(), messagePixels_);
    texts_.lineHeight = words.LineHeight();
    texts_.noteHeight = Words(g, families_->Own(), notePixels_).LineHeight();
    if (preview_ && !preview_->Caption().text.empty()) {
        CaptionLayout laid = LayCaption(preview_->Caption(), innerWidth, 2 * pad,
                                        [&words](std::u16string_view s) { return words.Width(s); });
        texts_.caption = std::move(laid.rows);
        texts_.shown = std::move(laid.shown);
    }
    // The caption's rows with the design's room round one row; a row is
    // never lower than the font's cell.
    const double rows = static_cast<double>(std::max<size_t>(1, texts_.caption.size()));
    const double around = std::max(0.0, Scaled(kCaptionHeight, dpi_) - double{texts_.lineHeight});
    texts_.captionHeight = static_cast<int>(std::ceil(rows * texts_.lineHeight + around));
    if (!preview_) return;

    // The band: why there is no figure, then what the figure took other
    // than as typed, then what of the selection a painter left out.
    const double lineWidth = innerWidth - 2 * pad;
    std::vector<std::u16string> band;
    if (!preview_->Message().empty()) band = words.Wrap(preview_->Message(), lineWidth);
    texts_.messageLines = band.size();
    for (const std::u16string& n : preview_->Notes()) {
        for (std::u16string& l : words.Wrap(n, lineWidth)) band.push_back(std::move(l));
    }
    texts_.band = std::move(band);
    // Whether any view leaves shapes out is known before the view is.
    texts_.leftOutRow = preview_->Context().shapes.size() > kMaxContextShapes;
    if (!texts_.band.empty() || texts_.leftOutRow) {
        texts_.bandHeight = static_cast<int>(
            std::ceil(2 * pad + static_cast<double>(texts_.band.size()) * texts_.lineHeight +
                      (texts_.leftOutRow ? texts_.noteHeight : 0)));
    }
}

ShapeBox PreviewPane::Frame() const {
    return preview_ ? look_.Frame(preview_->Frame()) : ShapeBox{};
}

PixelRect PreviewPane::DrawingRect() const {
    RECT client{};
    GetClientRect(hwnd_, &client);
    const RECT r = Drawing(Sheet(client.right, client.bottom));
    return {static_cast<double>(r.left), static_cast<double>(r.top),
            static_cast<double>(r.right - r.left), static_cast<double>(r.bottom - r.top)};
}

void PreviewPane::Fit() {
    if (!look_.Held()) return;
    const ShapeBox before = Frame();
    look_.Fit();
    Looked("fit", 0, 0, before);
}

void PreviewPane::Looked(const char* how, double x, double y, const ShapeBox& before) {
    if (looks_.size() < kLooksKept) {
        const ShapeBox after = Frame();
        char line[512];
        std::snprintf(line, sizeof line,
                      "pane-look %s %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g\n",
                      how, x, y, before.minX, before.minY, before.maxX, before.maxY, after.minX,
                      after.minY, after.maxX, after.maxY);
        looks_.push_back(line);
    }
    // Painted now: the figure follows the wheel and the pointer at once.
    InvalidateRect(hwnd_, nullptr, FALSE);
    UpdateWindow(hwnd_);
}

void PreviewPane::PaintOverlay(HDC dc, int width, int height) {
    if (!preview_) return;
    Gp::Graphics g(dc);
    Prepare(g);
    const RECT sheet = Sheet(width, height);
    const RECT drawing = Drawing(sheet);
    const Gp::REAL pad = static_cast<Gp::REAL>(Scaled(kTextPad, dpi_));
    const Gp::REAL left = static_cast<Gp::REAL>(sheet.left),
                   right = static_cast<Gp::REAL>(sheet.right);
    const ShapeBox frame = Frame();
    pickBoxes_.clear();
    wordBoxes_.clear();
    glyphRows_.clear();
    figureBox_ = {};
    if (!frame.Empty()) {
        g.SetClip(RectF(drawing));
        const View view = SheetView(frame, drawing);
        ShapePainter painter(g, view, *families_, dpi_);
        const Gp::REAL arm = static_cast<Gp::REAL>(Scaled(kPickArm, dpi_));
        for (const Shape& s : preview_->Picks().shapes) {
            painter.Paint(s, preview_->Picks());
            const Gp::PointF p = Pixel(view, s.dot.at);
            pickBoxes_.push_back(Around(p, p, arm));
        }
        for (const Shape& s : preview_->Figure().shapes) painter.Paint(s, preview_->Figure());
        if (const ShapeBox b = Bounds(preview_->Figure()); !b.Empty()) {
            figureBox_ = Around(Pixel(view, {b.minX, b.maxY}), Pixel(view, {b.maxX, b.minY}), 0);
        }
        g.ResetClip();
    }

    Gp::SolidBrush box(kMessageBox);
    Gp::Pen rule(kSheetEdge, 1);
    const Words words(g, families_->Own(), messagePixels_);
    const Gp::REAL h = texts_.lineHeight;
    const Gp::REAL bandTop = static_cast<Gp::REAL>(drawing.bottom);
    if (texts_.bandHeight > 0) {
        const Gp::REAL bandHeight = static_cast<Gp::REAL>(texts_.bandHeight);
        g.FillRectangle(&box, left + 1, bandTop, right - left - 2, bandHeight);
        g.DrawLine(&rule, left, bandTop, right, bandTop);
        wordBoxes_.push_back(
            RECT{sheet.left, drawing.bottom, sheet.right, drawing.bottom + texts_.bandHeight});
        Gp::SolidBrush ink(kMessageText);
        Gp::REAL y = bandTop + pad;
        for (size_t k = 0; k < texts_.band.size(); ++k, y += h) {
            const std::u16string& l = texts_.band[k];
            // The message in the middle, the notes from the left.
            const bool message = k < texts_.messageLines;
            const Gp::REAL x = message ? (left + right - static_cast<Gp::REAL>(words.Width(l))) / 2
                                       : left + 2 * pad;
            words.Draw(l, x, y, &ink);
            GlyphRow(words, sheet, x, y, l);
            LaidOut((message ? u"message " : u"notes ") + l);
        }
        if (texts_.leftOutRow && leftOut_ > 0) {
            const Words small(g, families_->Own(), notePixels_);
            const std::u16string text = LeftOutNote(leftOut_, LocaleNumberFormat());
            Gp::SolidBrush grey(kNoteText);
            small.Draw(text, left + 2 * pad, y, &grey);
            GlyphRow(small, sheet, left + 2 * pad, y, text);
            LaidOut(u"note " + text);
        }
    }

    // The caption: the value text as the answer carries it, and its kind.
    const Gp::REAL line = bandTop + static_cast<Gp::REAL>(texts_.bandHeight);
    g.DrawLine(&rule, left, line, right, line);
    wordBoxes_.push_back(RECT{sheet.left, static_cast<LONG>(line), sheet.right,
                              static_cast<LONG>(line) + texts_.captionHeight});
    if (!texts_.caption.empty()) {
        const PreviewCaption& c = preview_->Caption();
        const Gp::REAL rows = static_cast<Gp::REAL>(texts_.caption.size());
        Gp::REAL y = line + (static_cast<Gp::REAL>(texts_.captionHeight) - rows * h) / 2;
        const Gp::REAL kindWidth = static_cast<Gp::REAL>(words.Width(c.kind));
        Gp::SolidBrush ink(kCaptionText), grey(kCaptionKind);
        for (const CaptionRow& row : texts_.caption) {
            if (row.kind) words.Draw(c.kind, right - pad - kindWidth, y, &grey);
            // Only a number too long for the pane alone is ever cut, and
            // only at its side: the glyphs keep their whole height.
            const Gp::REAL room = right - left - 2 * pad - (row.kind ? kindWidth + 2 * pad : 0);
            g.SetClip(Gp::RectF(left + pad, line, std::max<Gp::REAL>(0, room),
                                static_cast<Gp::REAL>(texts_.captionHeight)));
            words.Draw(row.text, left + pad, y, &ink);
            g.ResetClip();
            GlyphRow(words, sheet, left + pad, y, row.text);
            LaidOut(u"caption-row " + row.text + (row.kind ? u" | " + c.kind : u""));
            y += h;
        }
        LaidOut(u"caption " + texts_.shown + u" | " + c.kind);
    }
}

void PreviewPane::GlyphRow(const Words& words, const RECT& sheet, float left, float top,
                           std::u16string_view text) {
    const float baseline = top + words.Ascent();
    int from = -1, to = -1;
    if (const size_t at = text.find(u'_'); at != text.npos) {
        from = static_cast<int>(std::floor(left + words.Width(text.substr(0, at))));
        to = static_cast<int>(std::ceil(left + words.Width(text.substr(0, at + 1))));
    }
    glyphRows_.push_back({RECT{sheet.left, static_cast<LONG>(std::floor(top)), sheet.right,
                               static_cast<LONG>(std::ceil(baseline + words.Descent()))},
                          static_cast<int>(std::floor(baseline)),
                          static_cast<int>(std::ceil(words.Descent())), from, to});
}

std::string PreviewPane::WrapReport() {
    // Every message and note, with a field's text short and long, at the
    // width the pane gives them, in its real font at its DPI.
    FindFonts();
    const HDC dc = GetDC(hwnd_);
    std::string report;
    {
        Gp::Graphics g(dc);
        Prepare(g);
        const Words words(g, families_->Own(), messagePixels_);
        const MeasureText measure = [&words](std::u16string_view s) { return words.Width(s); };
        RECT client{};
        GetClientRect(hwnd_, &client);
        const RECT sheet = Sheet(client.right, client.bottom);
        const double width = sheet.right - sheet.left - 4.0 * Scaled(kTextPad, dpi_);
        size_t checked = 0;
        for (const std::u16string_view typed : {u"x", u"abcdefghijklmnop"}) {
            for (const std::u16string& text : EveryPreviewText(typed)) {
                const std::u16string fault =
                    WrapFault(text, words.Wrap(text, width), width, measure);
                if (!fault.empty()) {
                    report += "pane-wrap-fault " + Utf16ToUtf8(PlainText(text)) + ": " +
                              Utf16ToUtf8(fault) + "\n";
                }
                ++checked;
            }
        }
        report += "pane-wrap-checked " + std::to_string(checked) + "\n";
    }
    ReleaseDC(hwnd_, dc);
    return report;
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
    FindFonts();
    if (width != width_ || height != height_ || !base_) {
        for (HBITMAP* b : {&base_, &back_, &next_, &sheet_}) {
            if (*b) DeleteObject(*b);
            *b = CreateCompatibleBitmap(dc, width, height);
        }
        width_ = width, height_ = height;
        baseDpi_ = sheetDpi_ = 0;  // nothing kept
    }
    HDC backDc = CreateCompatibleDC(dc);
    HGDIOBJ oldBack = SelectObject(backDc, back_);
    // The words first: the room they take decides the view. They change
    // with the preview, the DPI or the size, not with a step of painting.
    if (!textsLaidOut_ || textsDpi_ != dpi_ || width != textsWidth_) {
        LayOutTexts(backDc, width, height);
        textsLaidOut_ = true, textsDpi_ = dpi_, textsWidth_ = width;
    }
    const RECT drawing = Drawing(Sheet(width, height));
    const ShapeBox frame = Frame();
    if (baseDpi_ != dpi_ || frame != baseFrame_ || !EqualRect(&drawing, &baseDrawing_)) {
        StartBase(frame, drawing);
    }
    HDC baseDc = CreateCompatibleDC(dc);
    HGDIOBJ oldBase = SelectObject(baseDc, base_);
    BitBlt(backDc, 0, 0, width, height, baseDc, 0, 0, SRCCOPY);
    PaintOverlay(backDc, width, height);
    BitBlt(dc, 0, 0, width, height, backDc, 0, 0, SRCCOPY);
    SelectObject(baseDc, oldBase);
    SelectObject(backDc, oldBack);
    DeleteDC(baseDc);
    DeleteDC(backDc);

    // The selection still to paint goes on after the dialog's messages.
    if (stage_ != Stage::Done) SetTimer(hwnd_, kStepTimer, USER_TIMER_MINIMUM, nullptr);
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
    const ShapeBox frame = Frame();
    char line[256];
    std::snprintf(line, sizeof line,
                  "pane-sheet %ld %ld %ld %ld\npane-drawing %ld %ld %ld %ld\n"
                  "pane-frame %.17g %.17g %.17g %.17g\npane-longest-step-ms %.2f\n",
                  sheet.left, sheet.top, sheet.right - sheet.left, sheet.bottom - sheet.top,
                  drawing.left, drawing.top, drawing.right - drawing.left,
                  drawing.bottom - drawing.top, frame.minX, frame.minY, frame.maxX, frame.maxY,
                  stepMs_.empty() ? 0.0 : *std::max_element(stepMs_.begin(), stepMs_.end()));
    std::string report = line;
    // Where the last paint put the picked points, the figure and the words.
    report += Boxes("pane-pick-box", pickBoxes_) + Boxes("pane-word-box", wordBoxes_);
    if (figureBox_.right > figureBox_.left) report += Boxes("pane-figure-box", {figureBox_});
    for (const std::u16string& text : laidOut_) report += "pane-text " + Utf16ToUtf8(text) + "\n";
    for (const std::string& look : looks_) report += look;
    for (const auto& [name, times] :
         {std::pair{"pane-change-ms", &changeMs_}, std::pair{"pane-step-ms", &stepMs_}}) {
        report += name;
        for (const double ms : *times) {
            std::snprintf(line, sizeof line, " %.2f", ms);
            report += line;
        }
        report += "\n";
    }
    return report;
}

}  // namespace tarvik
