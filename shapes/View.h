// A part of a drawing fitted into a rectangle of pixels: the aspect kept,
// centred, y turned to point down.
#pragma once

#include "Shapes.h"

namespace tarvik {

class View {
public:
    // `frame` must not be empty.
    View(const ShapeBox& frame, double left, double top, double width, double height);

    // In halves, so that a point and the view's corner may lie the whole
    // range of the doubles apart.
    ShapePoint ToPixel(ShapePoint p) const {
        return {left_ + (p.x / 2 - x0_ / 2) * (2 * scale_),
                top_ + (y0_ / 2 - p.y / 2) * (2 * scale_)};
    }
    // The same, a pixel far off the rectangle brought to within kFarPixels
    // of it: a painter's single-precision numbers hold it.
    static constexpr double kFarPixels = 1e7;
    ShapePoint ToPixelNear(ShapePoint p) const;
    // The drawing point at a pixel.
    ShapePoint ToDrawing(ShapePoint pixel) const {
        return {WithinDoubles(x0_ + (pixel.x - left_) / scale_),
                WithinDoubles(y0_ - (pixel.y - top_) / scale_)};
    }
    double PixelsPerUnit() const { return scale_; }
    // The drawing coordinates the whole rectangle shows.
    const ShapeBox& Shown() const { return shown_; }

private:
    double left_, top_, scale_, x0_, y0_;
    ShapeBox shown_;
};

}  // namespace tarvik
