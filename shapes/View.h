// A part of a drawing fitted into a rectangle of pixels: the aspect kept,
// centred, y turned to point down.
#pragma once

#include "Shapes.h"

namespace tarvik {

class View {
public:
    // `frame` must not be empty.
    View(const ShapeBox& frame, double left, double top, double width, double height);

    ShapePoint ToPixel(ShapePoint p) const {
        return {left_ + (p.x - x0_) * scale_, top_ + (y0_ - p.y) * scale_};
    }
    double PixelsPerUnit() const { return scale_; }
    // The drawing coordinates the whole rectangle shows.
    const ShapeBox& Shown() const { return shown_; }

private:
    double left_, top_, scale_, x0_, y0_;
    ShapeBox shown_;
};

}  // namespace tarvik
