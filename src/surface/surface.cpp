// SPDX-License-Identifier: MIT
// The saver window's surface members: set-up, lattice and lump motion. Every
// intermediate result is a double, rounded once where stored.
#include "surface/surface.h"

#include <cassert>
#include <cmath>

#include "surface/tables.h"
#include "surface/trig.h"

namespace purunimo {

// T becomes a double before dividing, so fractions survive: T = 100 gives about 3.33 and 5. fmod
// keeps the sign, so a negative T gives negative angles.
ViewRotation ViewAngles(int32_t T) {
  const double t = T;
  return {static_cast<float>(std::fmod(t / 30.0, 360.0)),
          static_cast<float>(std::fmod(t / 20.0, 360.0))};
}

// The whole lattice is allocated once with the window; it must stay well under 20 MB.
static_assert(sizeof(Surface) < 4'000'000);

std::unique_ptr<Surface> Surface::Create() { return std::make_unique<Surface>(CreateKey{}); }

// The order matters: the triangle lists are compiled from the parsed TriTable, then turned into
// the slots that EmitCells reads.
void Surface::LoadTables() {
  ParseTables(EdgeTable, TriTable);
  CellTriangles lists[256];
  CompileTriangleLists(TriTable, lists);
  SlabCrossings::ListSlots(lists, vertexSlots_);
}

// MoveLumps later overwrites x and y of lump 1 and x and z of lump 2; the other coordinates, and
// all of lump 0, keep these values. The grid size is limited only from above.
void Surface::SetUp(float radius1, float radius2, float radius3, int16_t colorTone,
                    int32_t gridSize) {
  Lumps[0] = {radius1, 0.5f, 0.0f, 0.0f};
  Lumps[1] = {radius2, 0.0f, 0.0f, 0.0f};
  Lumps[2] = {radius3, 0.0f, 0.0f, 0.0f};
  ColorTone = colorTone;
  CellsPerAxis = gridSize > MaxCellsPerAxis ? MaxCellsPerAxis : gridSize;
}

void Surface::InitGrid() {
  const int32_t n = UsedCells();
  // N = 0 would make every coordinate 0 / 0; nothing is stored and nothing is drawn.
  if (n <= 0) return;
  const double nd = n;
  for (int32_t i = 0; i <= n; ++i) {
    // x and y rise from -1 to 1 while z falls from 1 to -1: with n = 4, index 1 gives -0.5, -0.5
    // and 0.5.
    axisX_[i] = static_cast<float>((2 * i) / nd - 1.0);
    axisY_[i] = static_cast<float>((2 * i) / nd - 1.0);
    axisZ_[i] = static_cast<float>(1.0 - (2 * i) / nd);
  }
  for (int32_t i = 0; i <= n; ++i) {
    for (int32_t j = 0; j <= n; ++j) {
      for (int32_t k = 0; k <= n; ++k) {
        // Only the position is set here; EvaluateRow fills in the value.
        GridPoint& p = GridPoints[i][j][k];
        p.x = axisX_[i];
        p.y = axisY_[j];
        p.z = axisZ_[k];
      }
    }
  }
}

// Copies the corners, so later passes do not change the cell. After ComputeFrame, points away from
// the surface may still hold an earlier frame's value.
Cell Surface::CellAt(int32_t i, int32_t j, int32_t k) const {
  assert(i >= 0 && i < MaxCellsPerAxis && j >= 0 && j < MaxCellsPerAxis && k >= 0 &&
         k < MaxCellsPerAxis && "CellAt: a cell index beyond the lattice");
  Cell cell;
  for (int c = 0; c < 8; ++c) {
    cell.corners[c] =
        GridPoints[i + CornerOffsets[c][0]][j + CornerOffsets[c][1]][k + CornerOffsets[c][2]];
  }
  return cell;
}

// The lumps must move first, because the field pass derives its squares and side bounds from their
// centres.
void Surface::ComputeFrame(int32_t T) {
  MoveLumps(T);
  FieldPassNearSurface();
}

// Positions depend on T alone, not on the previous frame, so frames can be computed in any order.
void Surface::MoveLumps(int32_t T) {
  const double t = T;
  Lumps[1].x = static_cast<float>(0.4 * Sine(t / 400.0) - 0.25 * Cosine(t / 600.0));
  Lumps[1].y = static_cast<float>(0.45 * Cosine(t / 400.0) - 0.2 * Cosine(t / 600.0));
  Lumps[2].x = static_cast<float>(-0.4 * Cosine(t / 500.0) - 0.2 * Sine(t / 600.0));
  Lumps[2].z = static_cast<float>(0.4 * Sine(t / 500.0) - 0.2 * Sine(t / 400.0));
}

}  // namespace purunimo
