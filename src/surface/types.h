// SPDX-License-Identifier: MIT
// The lump surface's value types: positions, lattice points, cells and lumps, all
// single precision, laid out field for field as the numbers depend on them.
#pragma once

#include <cstdint>

namespace purunimo {

// The lattice is sized once for the largest grid.
inline constexpr int32_t MaxCellsPerAxis = 50;
inline constexpr int32_t MaxPointsPerAxis = MaxCellsPerAxis + 1;

struct Point3 {
  float x;
  float y;
  float z;
};

struct GridPoint {
  float x;
  float y;
  float z;
  float value;
};

// Eight corner copies, numbered as in CornerOffsets (tables.h).
struct Cell {
  GridPoint corners[8];
};

struct Lump {
  float radius;
  float x;
  float y;
  float z;
};

static_assert(sizeof(Point3) == 12);
static_assert(sizeof(GridPoint) == 16);
static_assert(sizeof(Cell) == 128);
static_assert(sizeof(Lump) == 16);

}  // namespace purunimo
