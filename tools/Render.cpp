#include "Render.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "MyFunc.h"
#include "Unicode.h"

namespace tarvik {

namespace {

using myfunc::kPi;
constexpr int kArcSegments = 96;
constexpr double kMarkerPaperSize = 2.5;  // host markers, paper millimetres at scale 1

std::string Num(double v) {
    char buf[kFloatCharsRoom];
    return std::string(buf, FloatToChars(v, buf));
}

std::string Colour(Integer rgb) {
    static const char* kHex = "0123456789abcdef";
    const unsigned r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
    std::string s = "#";
    for (const unsigned c : {r, g, b}) s += kHex[c >> 4], s += kHex[c & 15];
    return s;
}

std::string XmlText(std::u16string_view text) {
    std::string out;
    for (const char c : Utf16ToUtf8(text)) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                // Control characters are not allowed in XML 1.0.
                if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
        }
    }
    return out;
}

// Collects SVG elements in drawing coordinates (y up) and their extent.
class Canvas {
public:
    std::string body;
    double unit = 100;  // the size of the whole drawing, for symbols of fixed look

    void Extend(double x, double y) {
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        minX_ = std::min(minX_, x), maxX_ = std::max(maxX_, x);
        minY_ = std::min(minY_, y), maxY_ = std::max(maxY_, y);
    }

    void Line(double x1, double y1, double x2, double y2, const std::string& colour,
              const char* cls = "s") {
        Extend(x1, y1), Extend(x2, y2);
        body += "<line class=\"" + std::string(cls) + "\" x1=\"" + Num(x1) + "\" y1=\"" + Num(-y1) +
                "\" x2=\"" + Num(x2) + "\" y2=\"" + Num(-y2) + "\" stroke=\"" + colour + "\"/>\n";
    }

    // An arc from sa to ea (degrees, counter-clockwise). Circular arcs are SVG
    // arcs; elliptic ones (flatness, tilt) are flattened to a polyline.
    void Arc(double cx, double cy, double r, double sa, double ea, double he, double ka,
             const std::string& colour, bool full) {
        if (full && he == 1) {
            Extend(cx - r, cy - r), Extend(cx + r, cy + r);
            body += "<circle class=\"s\" stroke=\"" + colour + "\" cx=\"" + Num(cx) + "\" cy=\"" +
                    Num(-cy) + "\" r=\"" + Num(r) + "\"/>\n";
            return;
        }
        double sweep = full ? 360 : std::fmod(ea - sa, 360.0);
        if (sweep <= 0) sweep += 360;
        const double tilt = ka * kPi / 180;
        auto point = [&](double degrees) {
            const double t = degrees * kPi / 180;
            const double ex = r * std::cos(t), ey = r * he * std::sin(t);
            return std::pair{cx + ex * std::cos(tilt) - ey * std::sin(tilt),
                             cy + ex * std::sin(tilt) + ey * std::cos(tilt)};
        };
        body += "<path class=\"s\" stroke=\"" + colour + "\" d=\"";
        if (he == 1 && sweep < 360) {
            const auto [x0, y0] = point(sa);
            const auto [x1, y1] = point(sa + sweep);
            for (int k = 0; k <= 8; ++k) {
                const auto [x, y] = point(sa + sweep * k / 8);
                Extend(x, y);
            }
            // y is flipped, so counter-clockwise in the drawing is sweep flag 0.
            body += "M" + Num(x0) + " " + Num(-y0) + " A" + Num(r) + " " + Num(r) + " 0 " +
                    (sweep > 180 ? "1" : "0") + " 0 " + Num(x1) + " " + Num(-y1) + "\"/>\n";
            return;
        }
        for (int k = 0; k <= kArcSegments; ++k) {
            const auto [x, y] = point(sa + sweep * k / kArcSegments);
            Extend(x, y);
            body += (k == 0 ? "M" : " L") + Num(x) + " " + Num(-y);
        }
        body += full ? " Z\"/>\n" : "\"/>\n";
    }

    void Polygon(std::initializer_list<std::pair<double, double>> points,
                 const std::string& colour) {
        body += "<polygon fill=\"" + colour + "\" points=\"";
        for (const auto& [x, y] : points) {
            Extend(x, y);
            body += Num(x) + "," + Num(-y) + " ";
        }
        body += "\"/>\n";
    }

    void Disc(double cx, double cy, double r, double he, double ka, double ri,
              const std::string& colour) {
        Extend(cx - r, cy - r), Extend(cx + r, cy + r);
        auto ellipse = [&](double radius) {
            return "<ellipse cx=\"" + Num(cx) + "\" cy=\"" + Num(-cy) + "\" rx=\"" + Num(radius) +
                   "\" ry=\"" + Num(radius * std::fabs(he)) + "\" transform=\"rotate(" + Num(-ka) +
                   " " + Num(cx) + " " + Num(-cy) + ")\"";
        };
        body += ellipse(r) + " fill=\"" + colour + "\"/>\n";
        if (ri > 0) body += ellipse(ri) + " fill=\"#ffffff\"/>\n";
    }

    void Text(double x, double y, double dx, double dy, double height, std::u16string_view text,
              const std::string& colour) {
        const double angle = std::atan2(dy, dx) * 180 / kPi;
        const double len = TextLengthUnits(text, height, 0);
        Extend(x, y);
        Extend(x + len * std::cos(angle * kPi / 180), y + len * std::sin(angle * kPi / 180));
        body += "<text font-size=\"" + Num(height) + "\" fill=\"" + colour +
                "\" transform=\"translate(" + Num(x) + " " + Num(-y) + ") rotate(" + Num(-angle) +
                ")\">" + XmlText(text) + "</text>\n";
    }

    void Label(double x, double y, double size, const std::string& text) {
        body += "<text class=\"label\" font-size=\"" + Num(size) + "\" x=\"" + Num(x) + "\" y=\"" +
                Num(-y) + "\">" + text + "</text>\n";
    }

    bool Empty() const { return minX_ > maxX_; }
    double Extent() const { return Empty() ? 100 : std::max({maxX_ - minX_, maxY_ - minY_, 1e-6}); }

    std::string Document() const {
        const double extent = Extent();
        const double margin = extent * 0.08;
        const double x0 = Empty() ? -50 : minX_, y0 = Empty() ? -50 : minY_;
        const double w = Empty() ? 100 : maxX_ - minX_, h = Empty() ? 100 : maxY_ - minY_;
        const double vw = std::max(w, extent * 0.2) + 2 * margin;
        const double vh = std::max(h, extent * 0.2) + 2 * margin;
        const double vx = x0 - margin - (vw - 2 * margin - w) / 2;
        const double vy = -(y0 + h) - margin - (vh - 2 * margin - h) / 2;
        const double pixels = 800;
        const double scale = pixels / std::max(vw, vh);
        std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(std::round(vw * scale)) +
               "\" height=\"" + Num(std::round(vh * scale)) + "\" viewBox=\"" + Num(vx) + " " +
               Num(vy) + " " + Num(vw) + " " + Num(vh) + "\">\n";
        svg += "<style>.s{fill:none;stroke-width:" + Num(extent / 400) +
               ";stroke-linecap:round;stroke-linejoin:round}"
               ".thick{fill:none;stroke-width:" +
               Num(extent / 100) +
               "}"
               ".pick{fill:none;stroke:#d02020;stroke-width:" +
               Num(extent / 500) +
               "}"
               ".label{fill:#d02020;font-family:sans-serif}"
               "text{font-family:'IPAGothic','Noto Sans CJK JP',sans-serif}</style>\n";
        svg += "<rect x=\"" + Num(vx) + "\" y=\"" + Num(vy) + "\" width=\"" + Num(vw) +
               "\" height=\"" + Num(vh) + "\" fill=\"#ffffff\"/>\n";
        svg += body;
        svg += "</svg>\n";
        return svg;
    }

private:
    double minX_ = std::numeric_limits<double>::infinity();
    double maxX_ = -std::numeric_limits<double>::infinity();
    double minY_ = std::numeric_limits<double>::infinity();
    double maxY_ = -std::numeric_limits<double>::infinity();
};

std::string LineColour(Integer col) { return Colour(TJGdata::GetColorDisp(col)); }

std::string SolidColour(const TJwwEntAttr& att, Integer color) {
    return att.Col == kSolidColour ? Colour(color) : LineColour(att.Col);
}

double GroupScale(const TJGdata& scales, Integer lgrp) {
    return InLayerRange(lgrp) ? scales.LGrpScale[static_cast<size_t>(lgrp)] : 1.0;
}

// A small symbol per host marker code, as the dialog's list shows them.
void DrawMarker(Canvas& c, const TJwwEntMark& m, double size, const std::string& colour) {
    const double s = size * (m.bai > 0 ? m.bai : 1) / 2;
    const double a = m.ang * kPi / 180;
    auto at = [&](double u, double v) {
        return std::pair{m.px + u * std::cos(a) - v * std::sin(a),
                         m.py + u * std::sin(a) + v * std::cos(a)};
    };
    auto stroke = [&](std::initializer_list<std::pair<double, double>> pts, bool closed) {
        std::vector<std::pair<double, double>> p;
        for (const auto& [u, v] : pts) p.push_back(at(u, v));
        for (size_t k = 0; k + 1 < p.size(); ++k) {
            c.Line(p[k].first, p[k].second, p[k + 1].first, p[k + 1].second, colour);
        }
        if (closed) c.Line(p.back().first, p.back().second, p[0].first, p[0].second, colour);
    };
    switch (m.cod) {
        case 1:
        case 11:  // open triangle pointing along the angle
            stroke({{0, 0}, {-2 * s, s * 0.6}, {-2 * s, -s * 0.6}}, true);
            break;
        case 6: {  // filled triangle
            const auto p0 = at(0, 0), p1 = at(-2 * s, s * 0.6), p2 = at(-2 * s, -s * 0.6);
            c.Polygon({p0, p1, p2}, colour);
            break;
        }
        case 2:  // square
            stroke({{-s, -s}, {s, -s}, {s, s}, {-s, s}}, true);
            break;
        case 5: {
            const auto p0 = at(-s, -s), p1 = at(s, -s), p2 = at(s, s), p3 = at(-s, s);
            c.Polygon({p0, p1, p2, p3}, colour);
            break;
        }
        case 3:
        case 4:
            c.Arc(m.px, m.py, s, 0, 360, 1, 0, colour, true);
            break;
        case 7:
            c.Disc(m.px, m.py, s, 1, 0, 0, colour);
            break;
        case 8:  // wave
            stroke({{-s, 0}, {-s / 2, s / 2}, {0, 0}, {s / 2, -s / 2}, {s, 0}}, false);
            break;
        case 9:  // open arrow
            stroke({{-2 * s, s * 0.6}, {0, 0}, {-2 * s, -s * 0.6}}, false);
            break;
        case 10:  // slash
            stroke({{-s, -s}, {s, s}}, false);
            break;
        default:  // a point-like cross
            stroke({{-s, 0}, {s, 0}}, false);
            stroke({{0, -s}, {0, s}}, false);
    }
}

void DrawLayer(Canvas& c, const TJGdata& g, const TJGdata& scales) {
    for (Integer i = 0; i < g.EntN; ++i) {
        const TJwwEntNo& e = g.EntNo[i];
        const size_t n = static_cast<size_t>(e.no);
        switch (e.yn) {
            case kEntLine: {
                const auto& r = g.EntLine[n];
                c.Line(r.x1, r.y1, r.x2, r.y2, LineColour(r.att.Col));
                break;
            }
            case kEntCirc: {
                const auto& r = g.EntCirc[n];
                c.Arc(r.cx, r.cy, r.cr, 0, 360, 1, 0, LineColour(r.att.Col), true);
                break;
            }
            case kEntArc: {
                const auto& r = g.EntArc[n];
                c.Arc(r.cx, r.cy, r.cr, r.sa, r.ea, r.he, r.ka, LineColour(r.att.Col), false);
                break;
            }
            case kEntText: {
                const auto& r = g.EntText[n];
                c.Text(r.x1, r.y1, r.x2, r.y2, r.mh * GroupScale(scales, r.att.LGrp), r.st,
                       LineColour(r.att.Col));
                break;
            }
            case kEntPnt: {
                const auto& r = g.EntPnt[n];
                c.Disc(r.px, r.py, c.unit / 300, 1, 0, 0, LineColour(r.att.Col));
                break;
            }
            case kEntMark: {
                const auto& r = g.EntMark[n];
                DrawMarker(c, r, kMarkerPaperSize * GroupScale(scales, r.att.LGrp),
                           LineColour(r.att.Col));
                break;
            }
            case kEntDim: {
                const auto& r = g.EntDim[n];
                c.Line(r.lin.x1, r.lin.y1, r.lin.x2, r.lin.y2, LineColour(r.lin.att.Col));
                c.Text(r.txt.x1, r.txt.y1, r.txt.x2, r.txt.y2,
                       r.txt.mh * GroupScale(scales, r.att.LGrp), r.txt.st,
                       LineColour(r.txt.att.Col));
                break;
            }
            case kEntBlk: {
                const auto& r = g.EntBlk[n];
                const double s = kMarkerPaperSize * GroupScale(scales, r.att.LGrp) / 2;
                c.Line(r.px - s, r.py, r.px, r.py + s, LineColour(r.att.Col));
                c.Line(r.px, r.py + s, r.px + s, r.py, LineColour(r.att.Col));
                c.Line(r.px + s, r.py, r.px, r.py - s, LineColour(r.att.Col));
                c.Line(r.px, r.py - s, r.px - s, r.py, LineColour(r.att.Col));
                break;
            }
            case kEntSld2: {
                const auto& r = g.EntSld2[n];
                c.Line(r.x1, r.y1, r.x2, r.y2, SolidColour(r.att, r.Color), "thick");
                break;
            }
            case kEntSld3: {
                const auto& r = g.EntSld3[n];
                c.Polygon({{r.x1, r.y1}, {r.x2, r.y2}, {r.x3, r.y3}}, SolidColour(r.att, r.Color));
                break;
            }
            case kEntSld4: {
                const auto& r = g.EntSld4[n];
                c.Polygon({{r.x1, r.y1}, {r.x2, r.y2}, {r.x3, r.y3}, {r.x4, r.y4}},
                          SolidColour(r.att, r.Color));
                break;
            }
            case kEntSldC:
            case kEntSldE: {
                const auto& r = e.yn == kEntSldC ? g.EntSldC[n] : g.EntSldE[n];
                c.Disc(r.cx, r.cy, r.cr, r.he, r.ka, 0, SolidColour(r.att, r.Color));
                break;
            }
            case kEntSldO:
            case kEntSldG: {
                const auto& r = e.yn == kEntSldO ? g.EntSldO[n] : g.EntSldG[n];
                c.Disc(r.cx, r.cy, r.cr, r.he, r.ka, r.ri, SolidColour(r.att, r.Color));
                break;
            }
            default:
                break;
        }
    }
}

void DrawPickedPoints(Canvas& c, const TJGdata& g) {
    const double s = c.unit / 60;
    for (int k = 1; k < static_cast<int>(g.IPoints.size()); ++k) {
        const TJwwIndPoint& p = g.IPoints[static_cast<size_t>(k)];
        if (!p.flg) continue;
        c.Line(p.x - s, p.y - s, p.x + s, p.y + s, "#d02020", "pick");
        c.Line(p.x - s, p.y + s, p.x + s, p.y - s, "#d02020", "pick");
        c.Label(p.x + s, p.y + s, s * 1.6, std::to_string(k));
    }
}

}  // namespace

std::string RenderSvg(const std::vector<RenderLayer>& layers) {
    // A first pass finds the extent, so that point and cross sizes in the
    // second pass follow the size of the drawing.
    Canvas probe;
    for (const RenderLayer& l : layers) {
        if (!l.data) continue;
        DrawLayer(probe, *l.data, l.scales ? *l.scales : *l.data);
        if (l.markPickedPoints) {
            for (const auto& p : l.data->IPoints) {
                if (p.flg) probe.Extend(p.x, p.y);
            }
        }
    }
    Canvas canvas;
    canvas.unit = probe.Extent();
    for (const RenderLayer& l : layers) {
        if (!l.data) continue;
        DrawLayer(canvas, *l.data, l.scales ? *l.scales : *l.data);
    }
    for (const RenderLayer& l : layers) {
        if (l.data && l.markPickedPoints) DrawPickedPoints(canvas, *l.data);
    }
    return canvas.Document();
}

}  // namespace tarvik
