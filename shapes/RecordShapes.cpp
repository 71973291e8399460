/*
 * Turns the records of a drawing into shapes in one list, ready for display. An entity passes from
 * the index of the drawing to the painter's overload for its record type, which picks a colour,
 * brings paper sizes to drawing sizes by the scale of the layer group, and has a pen append one or
 * more shapes. The shapes thus lie in the order of the index. Picked points follow a shorter path
 * straight to the pen. Both entry points only add to the list they are given, so what it already
 * holds stays in front.
 */
#include "RecordShapes.h"

#include <cmath>
#include <initializer_list>

#include "EntityKinds.h"
#include "Markers.h"
#include "MyFunc.h"

namespace tarvik {

namespace {

// The empty braces matter: members not set here start initialized, and Pen::Polygon counts its
// corners up from the count this leaves.
Shape Make(ShapeKind kind, uint32_t colour) {
    Shape s{};
    s.kind = kind;
    s.colour = colour;
    return s;
}

// A solid uses its own colour value only when its attribute colour is kSolidColour; otherwise it
// is coloured as a line with that number would be.
uint32_t SolidColour(const TJwwEntAttr& att, Integer color) {
    return att.Col == kSolidColour ? static_cast<uint32_t>(color) : LineColour(att.Col);
}

// Adds shapes in one colour.
class Pen {
public:
    Pen(ShapeList& out, uint32_t colour) : out_(out), colour_(colour) {}

    void Segment(ShapePoint a, ShapePoint b, ShapeKind kind = ShapeKind::Segment) {
        Shape s = Make(kind, colour_);
        s.segment = {a, b};
        out_.shapes.push_back(s);
    }
    void Arc(ShapePoint centre, double r, double start, double sweep, double flatness,
             double tilt) {
        Shape s = Make(ShapeKind::Arc, colour_);
        s.arc = {centre, r, start, sweep, flatness, tilt};
        out_.shapes.push_back(s);
    }
    void Polygon(std::initializer_list<ShapePoint> corners) {
        Shape s = Make(ShapeKind::Polygon, colour_);
        s.polygon = {};
        // count is both the next free slot and, after the loop, the number of corners: 3 for a
        // triangle, 4 for a quadrilateral.
        for (const ShapePoint& p : corners) s.polygon.corners[s.count++] = p;
        out_.shapes.push_back(s);
    }
    void Disc(ShapePoint centre, double r, double flatness, double tilt, double inner) {
        Shape s = Make(ShapeKind::Disc, colour_);
        s.disc = {centre, r, flatness, tilt, inner};
        out_.shapes.push_back(s);
    }
    // A text from (x, y) reading towards (dx, dy).
    void Text(double x, double y, double dx, double dy, double height, std::u16string_view text,
              std::u16string_view font) {
        Shape s = Make(ShapeKind::Text, colour_);
        // Only the direction of (dx, dy) counts, not its length: (0, 1) and (0, 5) both give 90
        // degrees.
        s.text = {{x, y},
                  std::atan2(dy, dx) * 180 / myfunc::kPi,
                  height,
                  out_.AddString(text),
                  out_.AddShared(font)};
        out_.shapes.push_back(s);
    }
    void Dot(ShapePoint at, ShapeKind kind = ShapeKind::Dot, uint8_t number = 0) {
        Shape s = Make(kind, colour_);
        // For a dot, count carries a number to go with it instead of a count of corners; 0 when
        // the caller gives none.
        s.count = number;
        s.dot = {at};
        out_.shapes.push_back(s);
    }

private:
    ShapeList& out_;
    uint32_t colour_;
};

// A host marker as the symbol the dialog's list shows for its code, reaching
// `size` along its angle at a multiplier of 1, pointing along that angle.
void AddMarker(Pen& pen, const TJwwEntMark& m, double size) {
    // Half the marker's reach, with a multiplier of 0 or less taken as 1: size 4 and bai 1 give s
    // = 2, bai 3 gives s = 6.
    const double s = size * (m.bai > 0 ? m.bai : 1) / 2;
    const double a = m.ang * myfunc::kPi / 180;
    // Maps the symbol's own axes, u along the angle and v to its left, onto the drawing: at 90
    // degrees (1, 0) lands on (px, py + 1).
    auto at = [&](double u, double v) {
        return ShapePoint{m.px + u * std::cos(a) - v * std::sin(a),
                          m.py + u * std::sin(a) + v * std::cos(a)};
    };
    // Joins n local points by n - 1 segments, and by one more from last to first when closed; the
    // list must not be empty, as k + 1 < n and p[n - 1] show.
    auto stroke = [&](std::initializer_list<ShapePoint> local, bool closed) {
        const ShapePoint* p = local.begin();
        const size_t n = local.size();
        for (size_t k = 0; k + 1 < n; ++k)
            pen.Segment(at(p[k].x, p[k].y), at(p[k + 1].x, p[k + 1].y));
        if (closed) pen.Segment(at(p[n - 1].x, p[n - 1].y), at(p[0].x, p[0].y));
    };
    switch (m.cod) {
        case 1:
        case 11:  // open triangle pointing along the angle
            // The tip sits on the marker's point and the base lies 2s behind it: for s = 2 the
            // corners are (0, 0), (-4, 1.2) and (-4, -1.2). The squares and circles below are
            // centred on the point instead.
            stroke({{0, 0}, {-2 * s, s * 0.6}, {-2 * s, -s * 0.6}}, true);
            break;
        case 6:  // filled triangle
            pen.Polygon({at(0, 0), at(-2 * s, s * 0.6), at(-2 * s, -s * 0.6)});
            break;
        case 2:  // square
            stroke({{-s, -s}, {s, -s}, {s, s}, {-s, s}}, true);
            break;
        case 5:  // filled square
            pen.Polygon({at(-s, -s), at(s, -s), at(s, s), at(-s, s)});
            break;
        case 3:
        case 4:  // circle
            pen.Arc({m.px, m.py}, s, 0, 360, 1, 0);
            break;
        case 7:  // filled circle
            pen.Disc({m.px, m.py}, s, 1, 0, 0);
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

// An arc's sweep from its start to its end angle, counter-clockwise; a
// whole turn for a circle.
double Sweep(double start, double end) {
    // fmod keeps the sign of the difference, hence the correction below: 350 to 10 gives -340,
    // then 20. Equal angles, or 0 to 360, give 0 and so 360; the result is above 0 and at most
    // 360.
    double sweep = std::fmod(end - start, 360.0);
    if (sweep <= 0) sweep += 360;
    return sweep;
}

// The shapes of one record; `scales` sizes its texts and markers.
class RecordPainter {
public:
    // Both arguments are kept by reference, so they must outlive the painter.
    RecordPainter(const LayerGroupScales& scales, ShapeList& out) : scales_(scales), out_(out) {}

    void operator()(const TJwwEntLine& r) {
        Pen(out_, LineColour(r.att.Col)).Segment({r.x1, r.y1}, {r.x2, r.y2});
    }
    void operator()(const TJwwEntCircle& r) {
        Pen(out_, LineColour(r.att.Col)).Arc({r.cx, r.cy}, r.cr, 0, 360, 1, 0);
    }
    void operator()(const TJwwEntArc& r) {
        Pen(out_, LineColour(r.att.Col))
            .Arc({r.cx, r.cy}, r.cr, r.sa, Sweep(r.sa, r.ea), r.he, r.ka);
    }
    void operator()(const TJwwEntText& r) {
        Pen(out_, LineColour(r.att.Col))
            .Text(r.x1, r.y1, r.x2, r.y2, r.mh * Scale(r.att), r.st, r.fo);
    }
    void operator()(const TJwwEntPnt& r) { Pen(out_, LineColour(r.att.Col)).Dot({r.px, r.py}); }
    void operator()(const TJwwEntMark& r) {
        Pen pen(out_, LineColour(r.att.Col));
        // The paper size for the code is scaled here; the marker's own multiplier is applied
        // later, in AddMarker.
        AddMarker(pen, r, MarkerSize(r.cod) * Scale(r.att));
    }
    void operator()(const TJwwEntDim& r) {
        // The line and the text of a dimension carry attributes of their own, so each gets a pen
        // in its own colour, while the text's height follows the layer group of the dimension
        // itself.
        Pen(out_, LineColour(r.lin.att.Col)).Segment({r.lin.x1, r.lin.y1}, {r.lin.x2, r.lin.y2});
        Pen(out_, LineColour(r.txt.att.Col))
            .Text(r.txt.x1, r.txt.y1, r.txt.x2, r.txt.y2, r.txt.mh * Scale(r.att), r.txt.st,
                  r.txt.fo);
    }
    void operator()(const TJwwEntBlk& r) {  // a block insertion as a small diamond at its point
        const double s = kBlockMarkPaperSize * Scale(r.att) / 2;
        Pen pen(out_, LineColour(r.att.Col));
        const ShapePoint corners[] = {
            {r.px - s, r.py}, {r.px, r.py + s}, {r.px + s, r.py}, {r.px, r.py - s}};
        // The remainder closes the diamond: k = 3 joins the last corner to corner 0.
        for (int k = 0; k < 4; ++k) pen.Segment(corners[k], corners[(k + 1) % 4]);
    }
    void operator()(const TJwwEntSld2& r) {
        Pen(out_, SolidColour(r.att, r.Color)).Segment({r.x1, r.y1}, {r.x2, r.y2}, ShapeKind::Band);
    }
    void operator()(const TJwwEntSld3& r) {
        Pen(out_, SolidColour(r.att, r.Color)).Polygon({{r.x1, r.y1}, {r.x2, r.y2}, {r.x3, r.y3}});
    }
    void operator()(const TJwwEntSld4& r) {
        Pen(out_, SolidColour(r.att, r.Color))
            .Polygon({{r.x1, r.y1}, {r.x2, r.y2}, {r.x3, r.y3}, {r.x4, r.y4}});
    }
    // Circular solids of both codes alike: a disc, a sector or a segment.
    void operator()(const TJwwEntSldC& r) {
        Pen(out_, SolidColour(r.att, r.Color)).Disc({r.cx, r.cy}, r.cr, r.he, r.ka, 0);
    }
    // Rings of both codes alike.
    void operator()(const TJwwEntSldD& r) {
        Pen(out_, SolidColour(r.att, r.Color)).Disc({r.cx, r.cy}, r.cr, r.he, r.ka, r.ri);
    }

private:
    // Sizes kept in paper units grow with the scale of the record's layer group: where that is
    // 100, a text height of 3 becomes 300.
    double Scale(const TJwwEntAttr& att) const { return LayerGroupScale(scales_, att.LGrp); }

    const LayerGroupScales& scales_;
    ShapeList& out_;
};

}  // namespace

uint32_t LineColour(Integer col) { return static_cast<uint32_t>(HostDisplayColour(col)); }

void AppendRecordShapes(const TJGdata& g, const LayerGroupScales& scales, ShapeList& out) {
    // Room for one shape per entity; markers, dimensions and blocks can add several, so the list
    // may still grow beyond it.
    out.shapes.reserve(out.shapes.size() + static_cast<size_t>(g.EntN));
    RecordPainter paint(scales, out);
    for (Integer i = 0; i < g.EntN; ++i) {
        const TJwwEntNo& e = g.EntNo[i];
        // yn selects the array of the record's kind and no is the place within it, from 0; the
        // record's type then selects the painter's overload, so a new kind needs an overload too.
        VisitStore(e.yn, [&](auto store) { paint(store.ArrayOf(g)[static_cast<size_t>(e.no)]); });
    }
}

void AppendPickedPoints(const TJGdata& g, ShapeList& out) {
    constexpr uint32_t kPickColour = 0x2020d0;  // #d02020, red in the low byte
    Pen pen(out, kPickColour);
    // Entry 0 is skipped, so the number given to a pick equals its place in IPoints, and entries
    // whose flg is 0 leave gaps rather than shift the later numbers.
    for (size_t k = 1; k < g.IPoints.size(); ++k) {
        const TJwwIndPoint& p = g.IPoints[k];
        if (p.flg) pen.Dot({p.x, p.y}, ShapeKind::Pick, static_cast<uint8_t>(k));
    }
}

}  // namespace tarvik
