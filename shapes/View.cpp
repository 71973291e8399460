#include "View.h"

#include <algorithm>
#include <cmath>

namespace tarvik {

View::View(const ShapeBox& frame, double left, double top, double width, double height)
    : left_(left), top_(top) {
    // In halves throughout: a frame may reach across the doubles.
    const double w = frame.HalfWidth(), h = frame.HalfHeight();
    // A frame without width or height (one point, or points on one line)
    // is shown at the scale of its other side.
    const double size = std::max({std::fabs(frame.minX), std::fabs(frame.maxX),
                                  std::fabs(frame.minY), std::fabs(frame.maxY), 1.0});
    const double least = std::max(std::max(w, h) * 1e-6, size * 5e-10);
    scale_ = std::min(width / 2 / std::max(w, least), height / 2 / std::max(h, least));
    // The frame's middle at the rectangle's middle.
    const ShapePoint middle = frame.Middle();
    x0_ = WithinDoubles(middle.x - width / 2 / scale_);
    y0_ = WithinDoubles(middle.y + height / 2 / scale_);
    shown_.Add(x0_, WithinDoubles(y0_ - height / scale_));
    shown_.Add(WithinDoubles(x0_ + width / scale_), y0_);
}

ShapePoint View::ToPixelNear(ShapePoint p) const {
    const ShapePoint q = ToPixel(p);
    return {std::clamp(q.x, left_ - kFarPixels, left_ + kFarPixels),
            std::clamp(q.y, top_ - kFarPixels, top_ + kFarPixels)};
}

}  // namespace tarvik
