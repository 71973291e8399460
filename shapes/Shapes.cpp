/*
 * Compares shapes, keeps the strings that texts refer to, measures the box a drawing fills and
 * darkens colours too light for white paper. A list's box is built by measuring each shape alone
 * and adding that box to the sum, and arcs are measured through the points ArcPoint gives. Every
 * coordinate ends in ShapeBox::Add, which ignores points that are not finite. Texts hold indices,
 * so a text can be measured only with the list that holds its string.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>

#include "MyFunc.h"

namespace tarvik {

namespace {

// How many points of an arc bound it well enough for framing a view.
constexpr int kArcBoundSteps = 8;

}  // namespace

// The kinds must be found equal first: the switch goes by a.kind and reads the same union member
// from both sides.
bool operator==(const Shape& a, const Shape& b) {
    if (a.kind != b.kind || a.count != b.count || a.colour != b.colour) return false;
    switch (a.kind) {
        case ShapeKind::Segment:
        case ShapeKind::Band:
            return a.segment == b.segment;
        case ShapeKind::Arc:
            return a.arc == b.arc;
        case ShapeKind::Polygon:
            return a.polygon == b.polygon;
        case ShapeKind::Disc:
            return a.disc == b.disc;
        case ShapeKind::Text:
            return a.text == b.text;
        case ShapeKind::Dot:
        case ShapeKind::Pick:
            return a.dot == b.dot;
    }
    return false;
}

uint32_t ShapeList::AddString(std::u16string_view s) {
    strings.emplace_back(s);
    return static_cast<uint32_t>(strings.size() - 1);
}

uint32_t ShapeList::AddShared(std::u16string_view s) {
    // shared_ starts at UINT32_MAX, so the first call fails the range test and never reads
    // strings[shared_]. Just the latest shared string is compared: A, A, B, A stores three
    // strings.
    if (shared_ >= strings.size() || strings[shared_] != s) shared_ = AddString(s);
    return shared_;
}

void ShapeBox::Add(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
}

void ShapeBox::Add(const ShapeBox& other) {
    // An empty box holds finite limits (1e308 and -1e308), so adding its corners would stretch
    // this box across nearly the whole range.
    if (other.Empty()) return;
    Add(other.minX, other.minY);
    Add(other.maxX, other.maxY);
}

ShapePoint ArcPoint(const ArcShape& arc, double degrees) {
    // The point is found on the untilted ellipse, then turned by the tilt. With radius 2, flatness
    // 0.5, tilt 90 and degrees 90, ex is 0 and ey is 1, which turns to (-1, 0) from the centre.
    const double t = degrees * myfunc::kPi / 180, tilt = arc.tilt * myfunc::kPi / 180;
    const double ex = arc.radius * std::cos(t), ey = arc.radius * arc.flatness * std::sin(t);
    return {arc.centre.x + ex * std::cos(tilt) - ey * std::sin(tilt),
            arc.centre.y + ex * std::sin(tilt) + ey * std::cos(tilt)};
}

ShapeBox Bounds(const Shape& s, const ShapeList& list) {
    ShapeBox box;
    switch (s.kind) {
        case ShapeKind::Segment:
        case ShapeKind::Band:
            box.Add(s.segment.a.x, s.segment.a.y);
            box.Add(s.segment.b.x, s.segment.b.y);
            break;
        case ShapeKind::Arc:
            if (s.arc.sweep >= 360 && s.arc.flatness == 1) {
                box.Add(s.arc.centre.x - s.arc.radius, s.arc.centre.y - s.arc.radius);
                box.Add(s.arc.centre.x + s.arc.radius, s.arc.centre.y + s.arc.radius);
                break;
            }
            // Both ends are included, nine points in all: a quarter from 0 is sampled every 11.25
            // degrees.
            for (int k = 0; k <= kArcBoundSteps; ++k) {
                const ShapePoint p =
                    ArcPoint(s.arc, s.arc.start + s.arc.sweep * k / kArcBoundSteps);
                box.Add(p.x, p.y);
            }
            break;
        case ShapeKind::Polygon:
            for (int k = 0; k < s.count; ++k)
                box.Add(s.polygon.corners[k].x, s.polygon.corners[k].y);
            break;
        case ShapeKind::Disc:
            box.Add(s.disc.centre.x - s.disc.radius, s.disc.centre.y - s.disc.radius);
            box.Add(s.disc.centre.x + s.disc.radius, s.disc.centre.y + s.disc.radius);
            break;
        case ShapeKind::Text: {
            const TextShape& t = s.text;
            const double length = TextLengthUnits(list.String(t.text), t.height, 0);
            const double a = t.angle * myfunc::kPi / 180;
            box.Add(t.origin.x, t.origin.y);
            box.Add(t.origin.x + length * std::cos(a), t.origin.y + length * std::sin(a));
            break;
        }
        case ShapeKind::Dot:
        case ShapeKind::Pick:
            box.Add(s.dot.at.x, s.dot.at.y);
            break;
    }
    return box;
}

ShapeBox Bounds(const ShapeList& list) {
    ShapeBox box;
    for (const Shape& s : list.shapes) box.Add(Bounds(s, list));
    return box;
}

namespace {

// The relative luminance of a colour (red in the low byte) with each channel
// times `k`, as the sRGB standard weighs them.
double Luminance(uint32_t c, double k) {
    const auto linear = [k](uint32_t channel) {
        const double v = k * (channel & 0xFF) / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c) + 0.7152 * linear(c >> 8) + 0.0722 * linear(c >> 16);
}

}  // namespace

uint32_t InkOnWhite(uint32_t colour) {
    // White's luminance is 1; a contrast is (1.05) / (L + 0.05).
    const double most = 1.05 / kInkContrast - 0.05;
    // With a contrast of 3 the limit is 1.05 / 3 - 0.05 = 0.30.
    if (Luminance(colour, 1) <= most) return colour;
    double lo = 0, hi = 1;  // the channels' factor: lo is dark enough
    for (int step = 0; step < 30; ++step) {
        const double mid = (lo + hi) / 2;
        (Luminance(colour, mid) <= most ? lo : hi) = mid;
    }
    // The channels take lo, the side known to be dark enough, and the cast rounds down, so
    // rounding cannot lift the colour back over the limit.
    uint32_t dark = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        dark |= static_cast<uint32_t>(lo * ((colour >> shift) & 0xFF)) << shift;
    }
    return dark;
}

}  // namespace tarvik
