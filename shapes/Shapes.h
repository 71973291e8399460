// What a drawing is made of once it is to be seen: plain shapes in drawing
// coordinates (y up), each with the colour it is drawn in. The pictures of
// the stand-in host and the dialog's preview paint these and nothing else, so
// the two cannot show different things.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace tarvik {

struct ShapePoint {
    double x, y;

    bool operator==(const ShapePoint&) const = default;
};

enum class ShapeKind : uint8_t {
    Segment,  // a hairline from a to b
    Band,     // a thick line from a to b (a two-point solid)
    Arc,      // an arc or a whole circle, possibly flattened and tilted
    Polygon,  // a filled triangle or quadrilateral
    Disc,     // a filled ellipse, or a ring when it has an inner radius
    Text,     // a text on its baseline
    Dot,      // a drawn point: its size is the painter's choice
    Pick,     // a picked point with its number: its size is the painter's choice
};

// Angles are degrees, counter-clockwise from +x.
struct SegmentShape {
    ShapePoint a, b;

    bool operator==(const SegmentShape&) const = default;
};
struct ArcShape {
    ShapePoint centre;
    double radius, start, sweep;  // sweep 360: the whole circle
    double flatness, tilt;        // minor over major axis; turn of the major axis

    bool operator==(const ArcShape&) const = default;
};
struct PolygonShape {
    ShapePoint corners[4];  // Shape::count of them; the others 0

    bool operator==(const PolygonShape&) const = default;
};
struct DiscShape {
    ShapePoint centre;
    double radius, flatness, tilt, inner;  // inner 0: a full disc

    bool operator==(const DiscShape&) const = default;
};
struct TextShape {
    ShapePoint origin;
    double angle, height;
    uint32_t text, font;  // indices into ShapeList::strings

    bool operator==(const TextShape&) const = default;
};
struct DotShape {
    ShapePoint at;

    bool operator==(const DotShape&) const = default;
};

struct Shape {
    ShapeKind kind;
    uint8_t count;    // the corners of a polygon; the number of a picked point
    uint32_t colour;  // red in the low byte, then green and blue, as the host gives colours
    union {
        SegmentShape segment;  // Segment, Band
        ArcShape arc;
        PolygonShape polygon;
        DiscShape disc;
        TextShape text;
        DotShape dot;  // Dot, Pick
    };
};

// The same kind, count and colour, and the same body of that kind: each
// body compares all its fields by default.
bool operator==(const Shape& a, const Shape& b);

// Shapes with the strings their texts refer to.
struct ShapeList {
    std::vector<Shape> shapes;
    std::vector<std::u16string> strings;

    uint32_t AddString(std::u16string_view s);
    // A string that runs of texts share (their font's name): kept once for
    // as long as it repeats.
    uint32_t AddShared(std::u16string_view s);
    std::u16string_view String(uint32_t index) const { return strings[index]; }
    bool operator==(const ShapeList& other) const {
        return shapes == other.shapes && strings == other.strings;
    }

private:
    uint32_t shared_ = UINT32_MAX;
};

// A coordinate brought within the doubles: an overflow to infinity becomes
// the largest double of its sign.
inline double WithinDoubles(double v) {
    return std::clamp(v, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
}

// An axis-parallel box; empty until something is added.
struct ShapeBox {
    double minX = 1e308, minY = 1e308, maxX = -1e308, maxY = -1e308;

    bool Empty() const { return minX > maxX; }
    // Half the width and height, and the middle: finite for any finite box,
    // even one that reaches across the doubles.
    double HalfWidth() const { return maxX / 2 - minX / 2; }
    double HalfHeight() const { return maxY / 2 - minY / 2; }
    ShapePoint Middle() const { return {minX / 2 + maxX / 2, minY / 2 + maxY / 2}; }
    void Add(double x, double y);
    void Add(const ShapeBox& other);
    // Whether `other` lies wholly inside, clear of the edges.
    bool Encloses(const ShapeBox& other) const {
        return !Empty() && !other.Empty() && minX < other.minX && other.maxX < maxX &&
               minY < other.minY && other.maxY < maxY;
    }
    bool operator==(const ShapeBox&) const = default;
};

// The points a shape reaches: its ends, corners, the whole of an arc or disc,
// and a text's baseline to its end at the text's measured length. Dots and
// picked points count as their centres.
ShapeBox Bounds(const Shape& shape, const ShapeList& list);
ShapeBox Bounds(const ShapeList& list);

// A colour as it can be read on white: one too light to stand out (the
// host's colours 1, 3, 4 and 9 among them) darkened, its hue kept, to a
// contrast of kInkContrast against white; others as they are.
inline constexpr double kInkContrast = 3.0;
uint32_t InkOnWhite(uint32_t colour);

// A point of an arc or ellipse at `degrees` from its major axis.
ShapePoint ArcPoint(const ArcShape& arc, double degrees);

}  // namespace tarvik
