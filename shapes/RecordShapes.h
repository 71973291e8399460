// Turns the records of an exchange file into shapes, as the host draws them.
#pragma once

#include <array>

#include "JwwGaibu.h"
#include "Shapes.h"

namespace tarvik {

// A block insertion's mark, across on paper at scale 1, in millimetres.
inline constexpr double kBlockMarkPaperSize = 2.5;

// Appends the shapes of every drawable record of `g`, in the order they were
// read. Texts and markers take their size from the layer group's scale in
// `scales` (the host's scales, for an answer, which names none).
void AppendRecordShapes(const TJGdata& g, const LayerGroupScales& scales, ShapeList& out);

// Appends the picked points of `g`, numbered from 1.
void AppendPickedPoints(const TJGdata& g, ShapeList& out);

// The colour the host shows for a line colour number.
uint32_t LineColour(Integer col);

}  // namespace tarvik
