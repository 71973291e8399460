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

Gp::Color ColourOf(uint32_t c) {
    return Gp::Color(255, static_cast<BYTE>(c & 0xFF), static_cast<BYTE>((c >> 8) & 0xFF),
                     static_cast<BYTE>((c >> 16) & 0xFF));
}

Gp::PointF Pixel(const View& v, ShapePoint p) {
    const ShapePoint q = v.ToPixel(p);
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
        const Gp::Color colour = override ? *override : ColourOf(s.colour);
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

LRESULT CALLBACK PreviewPane::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<PreviewPane*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (msg) {
        case WM_ERASEBKGND:
            return 1;  // the whole pane is painted at once, from its buffer
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            // No exception may cross the system's call back into this
            // procedure; short of memory, the pane stays as it was.
            try {
                if (self) self->Paint(dc);
            } catch (const std::bad_alloc&) {
            }
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        default:
            return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

RECT PreviewPane::Sheet(int width, int height) const {
    const int m = Scaled(kMargin, dpi_);
    return RECT{m, m, std::max(m, width - m), std::max(m, height - m)};
}

void PreviewPane::PaintBase(HDC dc, int width, int height) {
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
    if (!preview_) return;

    const ShapeBox frame = preview_->Frame();
    if (frame.Empty()) return;
    const View view = SheetView(frame, sheet);
    g.SetClip(RectF(sheet));
    ShapePainter painter(g, view, *families_, dpi_);
    const size_t leftOut = preview_->ContextInView(view.Shown(), kMaxContextShapes, shown_);
    // The farthest first, so that the nearest lie on top.
    for (auto k = shown_.rbegin(); k != shown_.rend(); ++k) {
        painter.Paint(preview_->Context().shapes[*k], preview_->Context(), &kContext);
    }
    for (const Shape& s : preview_->Picks().shapes) painter.Paint(s, preview_->Picks());
    if (leftOut > 0) {
        const std::wstring note =
            L"\u307B\u304B " + std::to_wstring(leftOut) +
            L" \u500B\u306E\u56F3\u5F62\u306F\u7701\u7565";  // ほか N 個の図形は省略
        Gp::Font font(&families_->Own(), static_cast<Gp::REAL>(Scaled(kNoteFont, dpi_)),
                      Gp::FontStyleRegular, Gp::UnitPixel);
        // On a box of its own, over whatever lies in the corner.
        Gp::RectF box;
        g.MeasureString(note.c_str(), -1, &font, Gp::PointF(0, 0), &box);
        const Gp::REAL pad = static_cast<Gp::REAL>(Scaled(2, dpi_));
        box.X = static_cast<Gp::REAL>(sheet.left) + pad;
        box.Y = static_cast<Gp::REAL>(sheet.bottom) - pad - box.Height;
        Gp::SolidBrush back(kMessageBox), ink(kNoteText);
        g.FillRectangle(&back, box);
        g.DrawString(note.c_str(), -1, &font, Gp::PointF(box.X, box.Y), &ink);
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
        PaintBase(baseDc, width, height);
        baseFrame_ = frame, baseDpi_ = dpi_;
    }
    BitBlt(backDc, 0, 0, width, height, baseDc, 0, 0, SRCCOPY);

    const RECT sheet = Sheet(width, height);
    if (preview_) {
        Gp::Graphics g(backDc);
        Prepare(g);
        if (!frame.Empty()) {
            g.SetClip(RectF(sheet));
            const View view = SheetView(frame, sheet);
            ShapePainter painter(g, view, *families_, dpi_);
            for (const Shape& s : preview_->Figure().shapes) painter.Paint(s, preview_->Figure());
            g.ResetClip();
        }
        if (!preview_->Message().empty()) {
            // Why there is no figure, in the middle of the sheet.
            const std::u16string message(preview_->Message());
            Gp::Font font(&families_->Own(), static_cast<Gp::REAL>(Scaled(kMessageFont, dpi_)),
                          Gp::FontStyleRegular, Gp::UnitPixel);
            Gp::StringFormat format;
            format.SetAlignment(Gp::StringAlignmentCenter);
            format.SetLineAlignment(Gp::StringAlignmentCenter);
            const int pad = Scaled(12, dpi_);
            const Gp::RectF box(static_cast<Gp::REAL>(sheet.left + pad),
                                static_cast<Gp::REAL>((sheet.top + sheet.bottom) / 2 - 4 * pad),
                                static_cast<Gp::REAL>(sheet.right - sheet.left - 2 * pad),
                                static_cast<Gp::REAL>(8 * pad));
            Gp::SolidBrush back(kMessageBox);
            g.FillRectangle(&back, box);
            Gp::SolidBrush ink(kMessageText);
            g.DrawString(W(message), static_cast<INT>(message.size()), &font, box, &format, &ink);
        }
    }
    BitBlt(dc, 0, 0, width, height, backDc, 0, 0, SRCCOPY);
    SelectObject(baseDc, oldBase);
    SelectObject(backDc, oldBack);
    DeleteDC(baseDc);
    DeleteDC(backDc);

    if (changeStart_.QuadPart != 0) {
        LARGE_INTEGER now{}, frequency{};
        QueryPerformanceCounter(&now);
        QueryPerformanceFrequency(&frequency);
        changeMs_.push_back(1000.0 * static_cast<double>(now.QuadPart - changeStart_.QuadPart) /
                            static_cast<double>(frequency.QuadPart));
        changeStart_.QuadPart = 0;
    }
}

std::string PreviewPane::Report() const {
    RECT client{};
    GetClientRect(hwnd_, &client);
    const RECT sheet = Sheet(client.right, client.bottom);
    const ShapeBox frame = preview_ ? preview_->Frame() : ShapeBox{};
    char line[256];
    std::snprintf(line, sizeof line,
                  "pane-sheet %ld %ld %ld %ld\npane-frame %.17g %.17g %.17g %.17g\n", sheet.left,
                  sheet.top, sheet.right - sheet.left, sheet.bottom - sheet.top, frame.minX,
                  frame.minY, frame.maxX, frame.maxY);
    std::string report = line;
    report += "pane-change-ms";
    for (const double ms : changeMs_) {
        std::snprintf(line, sizeof line, " %.2f", ms);
        report += line;
    }
    return report + "\n";
}

}  // namespace tarvik
