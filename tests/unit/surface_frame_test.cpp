// SPDX-License-Identifier: MIT
// One frame's computation: view angles, lump paths, the field pass against the plain
// formula, and the engine's frame against the literal one.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "surface/surface.h"
#include "surface/tables.h"
#include "surface_support.h"

namespace purunimo {
namespace {

using support::BitRecorder;
using support::EngineStream;
using support::LiteralStream;
using support::LoadedSurface;

uint32_t Bits(float f) { return BitRecorder::Bits(f); }

TEST(ViewAnglesTest, ReducedToOneTurnInCallOrder) {
  struct Case {
    int32_t t;
    float aboutY, aboutX;
  };
  const Case cases[] = {
      {0, 0.0f, 0.0f},
      {600, 20.0f, 30.0f},
      {-600, -20.0f, -30.0f},
      {10800, 0.0f, 180.0f},
      {2147483647, static_cast<float>(std::fmod(2147483647 / 30.0, 360.0)),
       static_cast<float>(std::fmod(2147483647 / 20.0, 360.0))},
  };
  for (const Case& c : cases) {
    const ViewRotation v = ViewAngles(c.t);
    EXPECT_EQ(v.aboutY, c.aboutY) << c.t;
    EXPECT_EQ(v.aboutX, c.aboutX) << c.t;
  }
  // After days of running the single angle keeps its fine steps: T and T + 1 differ.
  EXPECT_NE(ViewAngles(2147483600).aboutY, ViewAngles(2147483601).aboutY);
  EXPECT_LT(ViewAngles(2147483647).aboutX, 360.0f);
}

TEST(LumpMotionTest, PathsAtTimeZeroAndSixHundred) {
  auto s = LoadedSurface(31);
  s->MoveLumps(0);
  EXPECT_EQ(s->Lumps[1].x, -0.25f);
  EXPECT_EQ(s->Lumps[1].y, 0.25f);
  EXPECT_EQ(s->Lumps[1].z, 0.0f);
  EXPECT_EQ(s->Lumps[2].x, -0.4f);
  EXPECT_EQ(s->Lumps[2].y, 0.0f);
  EXPECT_EQ(s->Lumps[2].z, 0.0f);

  s->MoveLumps(600);
  EXPECT_EQ(s->Lumps[1].x, static_cast<float>(0.4 * std::sin(1.5) - 0.25 * std::cos(1.0)));
  EXPECT_EQ(s->Lumps[1].y, static_cast<float>(0.45 * std::cos(1.5) - 0.2 * std::cos(1.0)));
  EXPECT_EQ(s->Lumps[2].x, static_cast<float>(-0.4 * std::cos(1.2) - 0.2 * std::sin(1.0)));
  EXPECT_EQ(s->Lumps[2].z, static_cast<float>(0.4 * std::sin(1.2) - 0.2 * std::sin(1.5)));
  // Lump 1 and the radii never move.
  EXPECT_EQ(s->Lumps[0].x, 0.5f);
  EXPECT_EQ(s->Lumps[0].radius, 0.30f);
  EXPECT_EQ(s->Lumps[1].radius, 0.22f);
  EXPECT_EQ(s->Lumps[2].radius, 0.25f);
}

// The full field pass hoists per-row terms; every value must still equal the plain formula.
TEST(FieldPassTest, EqualsThePlainFormulaBitForBit) {
  struct Case {
    int32_t n, t;
    float r1, r2, r3;
  };
  const Case cases[] = {{31, 100, 0.30f, 0.22f, 0.25f},
                        {40, 987654, 0.30f, 0.22f, 0.25f},
                        {8, 100, 0.0f, 0.22f, 0.25f},
                        {50, -2147483647 - 1, 0.5f, 0.01f, 0.4f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    auto s = LoadedSurface(c.n, c.r1, c.r2, c.r3);
    s->MoveLumps(c.t);
    s->FieldPass();
    for (int32_t i = 0; i <= c.n; ++i) {
      for (int32_t j = 0; j <= c.n; ++j) {
        for (int32_t k = 0; k <= c.n; ++k) {
          const GridPoint& p = s->GridPoints[i][j][k];
          const float value = support::FieldByFormula(*s, p);
          ASSERT_EQ(Bits(p.value), Bits(value)) << i << "," << j << "," << k;
          ASSERT_EQ((s->OutsideRows[i][j] >> k) & 1, value >= 1.0f ? 0u : 1u);
        }
      }
    }
  }
  // On lump 1's centre at N = 8: a division by zero, not a trap.
  auto withRadius = LoadedSurface(8, 0.30f);
  withRadius->ComputeFrame(100);
  EXPECT_EQ(withRadius->GridPoints[6][4][4].value, INFINITY);
  auto zeroRadius = LoadedSurface(8, 0.0f);
  zeroRadius->ComputeFrame(100);
  EXPECT_TRUE(std::isnan(zeroRadius->GridPoints[6][4][4].value));
  EXPECT_EQ((zeroRadius->OutsideRows[6][4] >> 4) & 1, 1u);  // NaN counts as outside
}

// Frame after frame on one lattice (so that values the engine skips are stale), the
// engine's stream equals the literal frame's.
TEST(PolygonisingPassTest, EqualsTheLiteralFrame) {
  struct Case {
    const char* name;
    int32_t n;
    float r1;
    int16_t tone;
  };
  const Case cases[] = {{"default", 31, 0.30f, 1},      {"infinite centre", 40, 0.30f, 0},
                        {"failing cells", 8, 0.05f, 2}, {"NaN centre", 8, 0.0f, 1},
                        {"full lattice", 50, 0.30f, 3}, {"one cell", 1, 0.9f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto engine = LoadedSurface(c.n, c.r1, 0.22f, 0.25f, c.tone);
    auto literal = LoadedSurface(c.n, c.r1, 0.22f, 0.25f, c.tone);
    for (int32_t t : {100, 4321, 77777, 2147483600}) {
      const std::vector<uint32_t> stream = EngineStream(*engine, t);
      EXPECT_EQ(stream, LiteralStream(*literal, t)) << t;
      // The pass after the full field pass sends the same.
      literal->FieldPass();
      BitRecorder afterFull;
      literal->PolygonisingPass(afterFull);
      EXPECT_EQ(stream, afterFull.words) << t;
      if (c.n > 1) {
        EXPECT_FALSE(stream.empty()) << t;
      }
    }
  }
}

TEST(FrameTest, InfiniteLatticePointAtFortyDrawsTheWholeFrame) {
  auto s = LoadedSurface(40);
  for (int32_t t : {100, 200000}) {
    s->ComputeFrame(t);
    EXPECT_EQ(s->GridPoints[30][20][20].value, INFINITY);
    s->FieldPass();
    // The eight cells around the point are wholly inside: none has a cut edge to fail on.
    for (int c = 0; c < 8; ++c) {
      const Cell cell =
          s->CellAt(30 - CornerOffsets[c][0], 20 - CornerOffsets[c][1], 20 - CornerOffsets[c][2]);
      for (const GridPoint& corner : cell.corners) EXPECT_GE(corner.value, 1.0f);
    }
  }
}

// Lump 1 shrunk to 0.05 at N = 8: the lattice point on its centre is infinite and its
// neighbours lie outside, so each of the eight cells around it fails on an inf / inf
// crossing and sends nothing, while the rest of the frame still draws.
TEST(FrameTest, CellsAroundALoneInfinitePointFail) {
  auto s = LoadedSurface(8, 0.05f);
  const std::vector<uint32_t> stream = EngineStream(*s, 100);
  EXPECT_FALSE(stream.empty());
  ASSERT_EQ(s->GridPoints[6][4][4].value, INFINITY);
  for (int c = 0; c < 8; ++c) {
    const Cell cell =
        s->CellAt(6 - CornerOffsets[c][0], 4 - CornerOffsets[c][1], 4 - CornerOffsets[c][2]);
    int inside = 0;
    for (const GridPoint& corner : cell.corners) inside += corner.value >= 1.0f;
    EXPECT_EQ(inside, 1) << "cell around corner " << c;
    BitRecorder r;
    s->PolygoniseCell(cell, r);
    EXPECT_TRUE(r.words.empty()) << "cell around corner " << c;
  }
}

}  // namespace
}  // namespace purunimo
