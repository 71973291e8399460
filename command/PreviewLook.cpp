#include "PreviewLook.h"

#include <algorithm>
#include <cmath>

namespace tarvik {

namespace {

// How far a view built for a zoom may differ from the one asked for: a view
// that had to take a larger frame than the one it was given (the points
// too close for the doubles) means the zoom went too far.
constexpr double kScaleTolerance = 1e-6;

View Fitted(const ShapeBox& frame, const PixelRect& r) {
    return View(frame, r.left, r.top, r.width, r.height);
}

}  // namespace

View PreviewLook::ViewOf(const ShapeBox& fitted, const PixelRect& rect) const {
    return Fitted(Frame(fitted), rect);
}

void PreviewLook::Zoom(const ShapeBox& fitted, const PixelRect& rect, ShapePoint pixel,
                       double notches) {
    if (fitted.Empty() || !std::isfinite(notches)) return;
    const View now = ViewOf(fitted, rect);
    const double fit = Fitted(fitted, rect).PixelsPerUnit();
    const double scale = std::clamp(now.PixelsPerUnit() * std::pow(kZoomPerNotch, notches),
                                    fit / kZoomRange, fit * kZoomRange);
    const double factor = scale / now.PixelsPerUnit();
    if (factor == 1) return;
    // The shown part shrinks or grows about the point under the pointer; in
    // halves, for a drawing that reaches across the doubles.
    const ShapePoint at = now.ToDrawing(pixel);
    const ShapeBox& shown = now.Shown();
    const auto about = [factor](double centre, double edge) {
        return WithinDoubles(centre - 2 * ((centre / 2 - edge / 2) / factor));
    };
    ShapeBox next;
    next.Add(about(at.x, shown.minX), about(at.y, shown.minY));
    next.Add(about(at.x, shown.maxX), about(at.y, shown.maxY));
    if (next.Empty() ||
        std::fabs(Fitted(next, rect).PixelsPerUnit() / scale - 1) > kScaleTolerance) {
        return;
    }
    held_ = next;
}

void PreviewLook::Pan(const ShapeBox& fitted, const PixelRect& rect, double dx, double dy) {
    if (fitted.Empty() || !std::isfinite(dx) || !std::isfinite(dy)) return;
    const View now = ViewOf(fitted, rect);
    const double ux = dx / now.PixelsPerUnit(), uy = dy / now.PixelsPerUnit();
    const ShapeBox& shown = now.Shown();
    ShapeBox next;
    next.Add(WithinDoubles(shown.minX - ux), WithinDoubles(shown.minY + uy));
    next.Add(WithinDoubles(shown.maxX - ux), WithinDoubles(shown.maxY + uy));
    held_ = next;
}

}  // namespace tarvik
