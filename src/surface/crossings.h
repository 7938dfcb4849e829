// SPDX-License-Identifier: MIT
// The crossings of the cut lattice edges of one slab of cells (cells i, all j, all k),
// each with its vertex colour's values, computed once for each direction in which the slab's
// cells walk the edge: an edge's crossing depends on which end comes first.
#pragma once

#include <cstdint>

#include "surface/tables.h"
#include "surface/types.h"

namespace purunimo {

// A crossing ready to send: position, then its colour's two values, the distance s from
// the centre and the tinted channel t (s + 0.1). x is NaN when the interpolation failed,
// which fails every cell that walks the edge in this direction.
struct Crossing {
  float x, y, z;
  float s, t;
};

// Where a cell's edge finds its crossing, by axis and direction of the walk. The corner
// numbering walks an edge along i forward on the cell's low-k face and backward on its
// high-k face, an edge along k backward on the low-i face and forward on the high-i
// face, and every edge along j forward. Edges along j of one lattice plane serve the
// slabs on both sides of it, so their plane alternates between two kinds.
enum CrossingKind : int {
  AlongIForward,
  AlongIBackward,
  AlongKBackwardLowI,
  AlongKForwardHighI,
  AlongJEvenPlane,
  AlongJOddPlane,
  CrossingKinds
};

// A cube index's triangle vertices as slots from its cell's first slot, in table order.
struct VertexSlots {
  int16_t count;
  int16_t slots[15];
};

class SlabCrossings {
 public:
  // Computes every crossing the cells of slab i walk, from the lattice points and their
  // sides (the planes i and i + 1; the j-edges of plane i come from the slab before, or
  // are computed here for slab 0). Returns true when an interpolation failed.
  bool Build(const GridPoint (&points)[MaxPointsPerAxis][MaxPointsPerAxis][MaxPointsPerAxis],
             const uint64_t (&outside)[MaxPointsPerAxis][MaxPointsPerAxis], int32_t i, int32_t n);

  // The first slot of cell (j, k), which VertexSlots count from.
  const Crossing* CellSlots(int32_t j, int32_t k) const { return &slots_[j][k][0]; }

  // The triangle lists as vertex slots, for slabs of even i ([0]) and odd i ([1]).
  static void ListSlots(const CellTriangles (&lists)[256], VertexSlots (&slots)[2][256]);

 private:
  Crossing slots_[MaxPointsPerAxis][MaxPointsPerAxis][CrossingKinds];
};

}  // namespace purunimo
