// Where the preview pane looks: at the preview's own frame until the user
// zooms or pans, then at the part of the drawing they chose, kept while they
// type, until they fit the figure again. Pixels are the pane's rectangle
// that the frame is fitted to.
#pragma once

#include "Shapes.h"
#include "View.h"

namespace tarvik {

struct PixelRect {
    double left, top, width, height;
};

class PreviewLook {
public:
    // The part of the drawing the pane shows, for `fitted`, the preview's
    // own frame: empty when that is (there is nothing to look at).
    ShapeBox Frame(const ShapeBox& fitted) const {
        return held_.Empty() || fitted.Empty() ? fitted : held_;
    }
    View ViewOf(const ShapeBox& fitted, const PixelRect& rect) const;
    bool Held() const { return !held_.Empty(); }

    // The wheel, `notches` of it (positive: nearer): the drawing point
    // under `pixel` stays under it. Within kZoomRange of the fitted view,
    // and no nearer than the view can tell points apart.
    void Zoom(const ShapeBox& fitted, const PixelRect& rect, ShapePoint pixel, double notches);
    // A drag by so many pixels: the drawing follows the pointer.
    void Pan(const ShapeBox& fitted, const PixelRect& rect, double dx, double dy);
    // Back to the preview's own frame.
    void Fit() { held_ = {}; }

    static constexpr double kZoomPerNotch = 1.25;
    static constexpr double kZoomRange = 1e4;

private:
    ShapeBox held_;  // empty: the fitted frame
};

}  // namespace tarvik
