#include "View.h"

#include <algorithm>
#include <cmath>

namespace tarvik {

View::View(const ShapeBox& frame, double left, double top, double width, double height)
    : left_(left), top_(top) {
    // A frame without width or height (one point, or points on one line)
    // is shown at the scale of its other side.
    const double w = frame.maxX - frame.minX, h = frame.maxY - frame.minY;
    const double size = std::max({std::fabs(frame.minX), std::fabs(frame.maxX),
                                  std::fabs(frame.minY), std::fabs(frame.maxY), 1.0});
    const double least = std::max(std::max(w, h) * 1e-6, size * 1e-9);
    scale_ = std::min(width / std::max(w, least), height / std::max(h, least));
    // The frame's centre at the rectangle's centre.
    x0_ = (frame.minX + frame.maxX) / 2 - width / 2 / scale_;
    y0_ = (frame.minY + frame.maxY) / 2 + height / 2 / scale_;
    shown_.Add(x0_, y0_ - height / scale_);
    shown_.Add(x0_ + width / scale_, y0_);
}

}  // namespace tarvik
