/*
 * Draws records as SVG text in two steps: first the layers are turned into shapes, then a canvas
 * paints the shapes and wraps them in a document. The bounds of the shapes must be known before
 * painting, since dots, crosses and stroke widths are fractions of the drawing's extent. Shapes
 * keep their coordinates with y up, and each y is negated as it is written, because SVG's y points
 * down. An empty string stands for a picture that cannot be drawn.
 */
#include "Render.h"

#include <algorithm>
#include <cmath>

#include "MyFunc.h"
#include "RecordShapes.h"
#include "Unicode.h"

namespace tarvik {

namespace {

// The number of steps for a flattened arc, whatever its sweep: 3.75 degrees each for a full turn,
// less than 1 degree for a quarter.
constexpr int kArcSegments = 96;

std::string Num(double v) {
    char buf[kFloatCharsRoom];
    return std::string(buf, FloatToChars(v, buf));
}

std::string Colour(uint32_t rgb) {
    static const char* kHex = "0123456789abcdef";
    // Red sits in the lowest byte, the reverse of SVG's order: 0x0000FF gives #ff0000. The top
    // byte is ignored.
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
            // Bytes of multi-byte UTF-8 characters are 0x80 or more. Where char is signed they
            // would compare as negative and be dropped, hence the cast.
            default:
                // Control characters are not allowed in XML 1.0.
                if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
        }
    }
    return out;
}

// Collects SVG elements of shapes in drawing coordinates (y up) and writes
// them as a picture fitted to the drawing's extent.
class Canvas {
public:
    // Call this before Paint, which sizes dots and crosses by extent_. The floor of 1e-6 keeps a
    // drawing of a single point from having a size of zero, by which Document would divide.
    void SetExtent(const ShapeBox& box) {
        box_ = box;
        extent_ = box.Empty() ? 100 : std::max({box.maxX - box.minX, box.maxY - box.minY, 1e-6});
    }

    // `list` must be the one that holds the shape, since a text shape refers to its string there.
    void Paint(const Shape& s, const ShapeList& list) {
        const std::string colour = Colour(s.colour);
        switch (s.kind) {
            case ShapeKind::Segment:
            case ShapeKind::Band:
                Line(s.segment.a, s.segment.b, colour, s.kind == ShapeKind::Band ? "thick" : "s");
                break;
            case ShapeKind::Arc:
                Arc(s.arc, colour);
                break;
            case ShapeKind::Polygon:
                body_ += "<polygon fill=\"" + colour + "\" points=\"";
                for (int k = 0; k < s.count; ++k) {
                    body_ += Num(s.polygon.corners[k].x) + "," + Num(-s.polygon.corners[k].y) + " ";
                }
                body_ += "\"/>\n";
                break;
            case ShapeKind::Disc:
                Disc(s.disc, colour);
                break;
            case ShapeKind::Text: {
                const TextShape& t = s.text;
                // SVG turns clockwise for a positive angle, so the angle changes sign along with
                // y. Translating first makes the text turn about its own origin.
                body_ += "<text font-size=\"" + Num(t.height) + "\" fill=\"" + colour +
                         "\" transform=\"translate(" + Num(t.origin.x) + " " + Num(-t.origin.y) +
                         ") rotate(" + Num(-t.angle) + ")\">" + XmlText(list.String(t.text)) +
                         "</text>\n";
                break;
            }
            case ShapeKind::Dot:
                // A dot has no size of its own and gets a radius of 1/300 of the extent: 2 units
                // in a drawing 600 across.
                Disc({s.dot.at, extent_ / 300, 1, 0, 0}, colour);
                break;
            case ShapeKind::Pick: {
                // The arms reach 1/60 of the extent each way, and the label at the upper right
                // shows s.count, which for this kind is the number of the point.
                const double d = extent_ / 60;
                const ShapePoint p = s.dot.at;
                Line({p.x - d, p.y - d}, {p.x + d, p.y + d}, colour, "pick");
                Line({p.x - d, p.y + d}, {p.x + d, p.y - d}, colour, "pick");
                body_ += "<text class=\"label\" font-size=\"" + Num(d * 1.6) + "\" x=\"" +
                         Num(p.x + d) + "\" y=\"" + Num(-(p.y + d)) + "\">" +
                         std::to_string(s.count) + "</text>\n";
                break;
            }
        }
    }

    std::string Document() const {
        const double extent = extent_;
        const double margin = extent * 0.08;
        const bool empty = box_.Empty();
        const double x0 = empty ? -50 : box_.minX, y0 = empty ? -50 : box_.minY;
        const double w = empty ? 100 : box_.maxX - box_.minX,
                     h = empty ? 100 : box_.maxY - box_.minY;
        // Each side of the view is at least a fifth of the extent, so a flat drawing still gets a
        // usable sheet. A level line from 0,0 to 100,0 has a margin of 8 and a view of 116 by 36.
        const double vw = std::max(w, extent * 0.2) + 2 * margin;
        const double vh = std::max(h, extent * 0.2) + 2 * margin;
        const double vx = x0 - margin - (vw - 2 * margin - w) / 2;
        // The top edge in SVG is the negated largest y, and half of any padding goes above it. For
        // that level line vy is 0 - 8 - 10 = -18, which puts the line in the middle.
        const double vy = -(y0 + h) - margin - (vh - 2 * margin - h) / 2;
        const double pixels = 800;
        // The longer side becomes 800 pixels; 116 by 36 comes out as 800 by 248. The test after it
        // is written as a negated conjunction so that a NaN, which fails every comparison, is
        // refused too.
        const double scale = pixels / std::max(vw, vh);
        // A drawing whose reach passes the doubles has no picture.
        if (!(std::isfinite(vx) && std::isfinite(vy) && std::isfinite(vw) && std::isfinite(vh) &&
              scale > 0 && std::isfinite(extent / 100))) {
            return {};
        }
        std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(std::round(vw * scale)) +
               "\" height=\"" + Num(std::round(vh * scale)) + "\" viewBox=\"" + Num(vx) + " " +
               Num(vy) + " " + Num(vw) + " " + Num(vh) + "\">\n";
        // Stroke widths are in drawing units, as fractions of the extent, so lines look equally
        // heavy in small and large drawings.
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
        // The sheet comes before the body because SVG paints in document order.
        svg += "<rect x=\"" + Num(vx) + "\" y=\"" + Num(vy) + "\" width=\"" + Num(vw) +
               "\" height=\"" + Num(vh) + "\" fill=\"#ffffff\"/>\n";
        svg += body_;
        svg += "</svg>\n";
        return svg;
    }

private:
    std::string body_;
    ShapeBox box_;
    double extent_ = 100;  // the size of the whole drawing, for symbols of fixed look

    void Line(ShapePoint a, ShapePoint b, const std::string& colour, const char* cls) {
        body_ += "<line class=\"" + std::string(cls) + "\" x1=\"" + Num(a.x) + "\" y1=\"" +
                 Num(-a.y) + "\" x2=\"" + Num(b.x) + "\" y2=\"" + Num(-b.y) + "\" stroke=\"" +
                 colour + "\"/>\n";
    }

    // Circular arcs are SVG arcs; elliptic ones (flatness, tilt) are
    // flattened to a polyline.
    void Arc(const ArcShape& a, const std::string& colour) {
        const bool full = a.sweep >= 360;
        // A full circle cannot be an SVG arc: its two end points coincide, and such an arc is not
        // drawn.
        if (full && a.flatness == 1) {
            body_ += "<circle class=\"s\" stroke=\"" + colour + "\" cx=\"" + Num(a.centre.x) +
                     "\" cy=\"" + Num(-a.centre.y) + "\" r=\"" + Num(a.radius) + "\"/>\n";
            return;
        }
        body_ += "<path class=\"s\" stroke=\"" + colour + "\" d=\"";
        if (a.flatness == 1) {
            // Two end points and a radius fit both a short and a long arc, so the large-arc flag
            // is set above 180 degrees: 270 gives 1, 90 gives 0.
            const ShapePoint p0 = ArcPoint(a, a.start), p1 = ArcPoint(a, a.start + a.sweep);
            // y is flipped, so counter-clockwise in the drawing is sweep flag 0.
            body_ += "M" + Num(p0.x) + " " + Num(-p0.y) + " A" + Num(a.radius) + " " +
                     Num(a.radius) + " 0 " + (a.sweep > 180 ? "1" : "0") + " 0 " + Num(p1.x) + " " +
                     Num(-p1.y) + "\"/>\n";
            return;
        }
        // Both ends are included, so 96 steps make 97 points.
        for (int k = 0; k <= kArcSegments; ++k) {
            const ShapePoint p = ArcPoint(a, a.start + a.sweep * k / kArcSegments);
            body_ += (k == 0 ? "M" : " L") + Num(p.x) + " " + Num(-p.y);
        }
        body_ += full ? " Z\"/>\n" : "\"/>\n";
    }

    void Disc(const DiscShape& d, const std::string& colour) {
        auto ellipse = [&](double radius) {
            // ry must not be negative in SVG, hence fabs for the flatness.
            return "<ellipse cx=\"" + Num(d.centre.x) + "\" cy=\"" + Num(-d.centre.y) + "\" rx=\"" +
                   Num(radius) + "\" ry=\"" + Num(radius * std::fabs(d.flatness)) +
                   "\" transform=\"rotate(" + Num(-d.tilt) + " " + Num(d.centre.x) + " " +
                   Num(-d.centre.y) + ")\"";
        };
        body_ += ellipse(d.radius) + " fill=\"" + colour + "\"/>\n";
        // The hole is a white ellipse on top, not a gap: it also covers what was painted there
        // earlier.
        if (d.inner > 0) body_ += ellipse(d.inner) + " fill=\"#ffffff\"/>\n";
    }
};

}  // namespace

std::string RenderSvg(const std::vector<RenderLayer>& layers) {
    // Picks have their own list so that the crosses are painted last, over the drawing of every
    // layer.
    ShapeList drawn, picks;
    for (const RenderLayer& l : layers) {
        if (!l.data) continue;
        AppendRecordShapes(*l.data, l.scales ? *l.scales : l.data->LGrpScale, drawn);
        if (l.markPickedPoints) AppendPickedPoints(*l.data, picks);
    }
    // Points and crosses follow the size of the whole drawing.
    ShapeBox all = Bounds(drawn);
    // Picked points count towards the bounds, so a cross away from the drawing still falls inside
    // the view.
    all.Add(Bounds(picks));
    Canvas canvas;
    canvas.SetExtent(all);
    for (const Shape& s : drawn.shapes) canvas.Paint(s, drawn);
    for (const Shape& s : picks.shapes) canvas.Paint(s, picks);
    return canvas.Document();
}

}  // namespace tarvik
