// SPDX-License-Identifier: MIT
// Edge crossings and their colours two at a time: the arithmetic of InterpolateEdge and
// of the vertex colour, lane for lane in SSE2 registers, so every bit is the same.
#pragma once

#include <cstdint>

#include "surface/crossings.h"
#include "surface/types.h"

namespace purunimo {

// One cut edge walked from `first` to `second`; the result goes to `slot`.
struct EdgeJob {
  const GridPoint* first;
  const GridPoint* second;
  Crossing* slot;
};

// Fills the slots of jobs[0 .. count); false when an interpolation failed.
bool CrossEdges(const EdgeJob* jobs, int count);

}  // namespace purunimo
