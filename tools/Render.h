// Draws exchange files as a standalone SVG picture: what the host would draw,
// on a white sheet, y pointing up, the view fitted to the drawing.
#pragma once

#include <string>
#include <vector>

#include "JwwGaibu.h"
#include "RecordShapes.h"

namespace tarvik {

struct RenderLayer {
    const TJGdata* data = nullptr;
    // Scales of the layer groups for text sizes (the host's, for an answer).
    const LayerGroupScales* scales = nullptr;
    bool markPickedPoints = false;  // crosses with numbers at the picked points
};

// Empty when the drawing reaches so far that a picture's numbers overflow.
std::string RenderSvg(const std::vector<RenderLayer>& layers);

}  // namespace tarvik
