// SPDX-License-Identifier: MIT
// Tells, for most lattice points of a row, on which side of the iso-level the field lies
// without its exact evaluation: a cheap single-precision estimate with a proven error
// bound, and a whole-row test that rules out rows no lump reaches.
#pragma once

#include <cstdint>

#include "surface/types.h"

namespace purunimo {

// The per-row part of the field that depends on the row (i, j) only, shared by the
// estimate and the exact evaluation: (x - cx)^2 + (y - cy)^2 for each lump, in double.
struct RowTerms {
  double rr[3];  // r * r
  double cz[3];  // centre z
  double xy[3];
};

// Which points of a row may lie inside (value >= 1.0) and which may lie outside (below
// 1.0 or NaN), bit k for point k. A point in both masks is undecided; a point in one
// mask only lies on that side for certain.
struct RowSides {
  uint64_t maybeIn;
  uint64_t maybeOut;
};

class SideBound {
 public:
  // zs: the lattice's z coordinates by k, at least RowLanes entries readable.
  SideBound(const Lump (&lumps)[3], const float* zs, int32_t n);

  // Nothing is decided (every point undecided) when the lumps' numbers lie outside the
  // range the error bound is proven for: non-finite, far-off centres, huge or tiny
  // non-zero radii.
  RowSides Row(const RowTerms& terms) const;

  // Entries of the z table that Row reads: the used points rounded up to whole vectors.
  static constexpr int32_t RowLanes = 64;

 private:
  bool usable_ = false;
  int32_t points_ = 0;  // n + 1
  uint64_t valid_ = 0;
  const float* zs_;
  float rr_[3];
  float cz_[3];
  double gap2_[3];  // squared distance from each centre's z to the lattice's z range
};

}  // namespace purunimo
