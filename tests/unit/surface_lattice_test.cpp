// SPDX-License-Identifier: MIT
// The sampling lattice: point positions, the corners of cells, and grid sizes the
// arrays cannot hold (clamped) or that build nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "surface/surface.h"
#include "surface/tables.h"
#include "surface_support.h"

namespace purunimo {
namespace {

// Builds a surface at a chosen grid size and checks the lattice that set-up leaves in GridPoints,
// before any frame has run. Cells hold copies of those points, so CellAt is checked against the
// same positions. The last two tests go on through ComputeFrame and PolygonisingPass with small
// counting or empty sinks, to show that sizes the arrays cannot hold are cut down at these stages
// too.
std::unique_ptr<Surface> Lattice(int32_t gridSize) { return support::LoadedSurface(gridSize); }

// Compares bytes, so a coordinate of -0.0 where +0.0 is expected fails here, though == would
// accept it.
bool SameBits(const GridPoint& a, const GridPoint& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(LatticeTest, PositionsFollowTheFormulaAtEachSize) {
  for (int32_t n : {1, 31, 40, 50}) {
    SCOPED_TRACE(n);
    auto s = Lattice(n);
    ASSERT_EQ(s->CellsPerAxis, n);
    for (int32_t i = 0; i <= n; ++i) {
      for (int32_t j = 0; j <= n; ++j) {
        for (int32_t k = 0; k <= n; ++k) {
          const GridPoint& p = s->GridPoints[i][j][k];
          // Computed in double and narrowed once at the end; rounding any earlier could miss this
          // exact comparison. For n = 40 and i = 30 it is 60 / 40 - 1 = 0.5.
          ASSERT_EQ(p.x, static_cast<float>(2.0 * i / n - 1.0)) << i << "," << j << "," << k;
          ASSERT_EQ(p.y, static_cast<float>(2.0 * j / n - 1.0)) << i << "," << j << "," << k;
          // z runs against its index: k = 0 is the +1 face and k = n the -1 face.
          ASSERT_EQ(p.z, static_cast<float>(1.0 - 2.0 * k / n)) << i << "," << j << "," << k;
          ASSERT_EQ(p.value, 0.0f);
        }
      }
    }
    const GridPoint& first = s->GridPoints[0][0][0];
    const GridPoint& last = s->GridPoints[n][n][n];
    EXPECT_EQ(first.x, -1.0f);
    EXPECT_EQ(first.y, -1.0f);
    EXPECT_EQ(first.z, 1.0f);
    EXPECT_EQ(last.x, 1.0f);
    EXPECT_EQ(last.y, 1.0f);
    EXPECT_EQ(last.z, -1.0f);
  }
}

TEST(LatticeTest, SinglePointsWorthNaming) {
  auto one = Lattice(1);
  const Cell cell = one->CellAt(0, 0, 0);
  // With one cell the corners are the extremes of the lattice, so each coordinate is 1 or -1.
  EXPECT_TRUE(SameBits(cell.corners[0], GridPoint{-1, -1, 1, 0}));
  EXPECT_TRUE(SameBits(cell.corners[6], GridPoint{1, 1, -1, 0}));
  EXPECT_TRUE(SameBits(cell.corners[2], GridPoint{1, -1, -1, 0}));

  auto def = Lattice(31);
  EXPECT_EQ(def->GridPoints[1][0][0].x, static_cast<float>(2.0 / 31 - 1.0));
  // Corner 2 lies one spacing (2/N) lower in z than corner 1.
  const Cell c = def->CellAt(4, 5, 6);
  // k = 6 gives 2 * 6 / 31 = 12 / 31; corner 2 is at k = 7, hence 14 / 31.
  EXPECT_EQ(c.corners[1].z, static_cast<float>(1.0 - 12.0 / 31));
  EXPECT_EQ(c.corners[2].z, static_cast<float>(1.0 - 14.0 / 31));

  auto forty = Lattice(40);
  const GridPoint& centre = forty->GridPoints[30][20][20];
  EXPECT_TRUE(SameBits(centre, GridPoint{0.5f, 0.0f, 0.0f, 0.0f}));

  auto full = Lattice(50);
  // Cell indices end at 49, and corner 6 adds one on each axis, reaching the last stored point.
  EXPECT_TRUE(SameBits(full->CellAt(49, 49, 49).corners[6], full->GridPoints[50][50][50]));
}

// Sizes the arrays cannot hold are clamped to 50; zero and negative build and draw nothing.
TEST(LatticeTest, GridSizeOutsideTheArrays) {
  struct Case {
    int32_t gridSize;
    int32_t cellsPerAxis;
  };
  // Only the upper end is clamped: -5 stays -5, so later loops must cope with a negative count.
  const Case cases[] = {{51, 50}, {32767, 50}, {0, 0}, {-5, -5}, {-32768, -32768}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gridSize);
    auto s = Lattice(c.gridSize);
    EXPECT_EQ(s->CellsPerAxis, c.cellsPerAxis);
    if (c.cellsPerAxis <= 0) {
      // Nothing stored: the lattice is still all zeros.
      EXPECT_TRUE(SameBits(s->GridPoints[0][0][0], GridPoint{0, 0, 0, 0}));
      EXPECT_TRUE(SameBits(s->GridPoints[1][1][1], GridPoint{0, 0, 0, 0}));
      EXPECT_TRUE(SameBits(s->CellAt(0, 0, 0).corners[6], GridPoint{0, 0, 0, 0}));
    } else {
      EXPECT_TRUE(SameBits(s->GridPoints[50][50][50], GridPoint{1, 1, -1, 0}));
    }
    s->ComputeFrame(100);
    int vertices = 0;
    struct Counter {
      // The count is kept outside the sink, so it is right even if the sink is copied.
      int* n;
      void Colour(float, float, float) {}
      void Vertex(float, float, float) { ++*n; }
    } counter{&vertices};
    s->PolygonisingPass(counter);
    if (c.cellsPerAxis <= 0) {
      EXPECT_EQ(vertices, 0);
    } else {
      EXPECT_GT(vertices, 0);
    }
  }
}

// A CellsPerAxis written past the set-up call still never reaches beyond the arrays.
TEST(LatticeTest, OversizedCellsPerAxisStaysInBounds) {
  auto s = Lattice(50);
  // Set after loading, so the clamp made there no longer helps and the three calls below must
  // limit the count themselves.
  s->CellsPerAxis = 1000;
  s->InitGrid();
  s->ComputeFrame(100);
  struct Null {
    void Colour(float, float, float) {}
    void Vertex(float, float, float) {}
  } sink;
  s->PolygonisingPass(sink);
  // 2 * 50 / 50 - 1 = 1 shows that the clamped count is also the divisor; dividing by 1000 would
  // give -0.9.
  EXPECT_EQ(s->GridPoints[50][50][50].x, 1.0f);
}

}  // namespace
}  // namespace purunimo
