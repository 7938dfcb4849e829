// One frame's computation: view angles, lump paths, the field pass against the plain
// formula, the engine's frame against the literal one, and golden call streams for
// small grids.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "surface/frame_dump.h"
#include "surface/surface.h"
#include "surface/tables.h"

namespace purunimo {
namespace {

std::unique_ptr<Surface> Built(int32_t n, float r1 = 0.30f, float r2 = 0.22f, float r3 = 0.25f,
                               int16_t tone = 1) {
  auto s = Surface::Create();
  s->LoadTables();
  s->SetUp(r1, r2, r3, tone, n);
  s->InitGrid();
  return s;
}

// The stream as raw bits, so that NaN or signed zeros would compare exactly.
struct BitRecorder {
  std::vector<uint32_t> words;
  void Colour(float r, float g, float b) { Push(1, r, g, b); }
  void Vertex(float x, float y, float z) { Push(2, x, y, z); }
  void Push(uint32_t kind, float a, float b, float c) {
    words.push_back(kind);
    for (float f : {a, b, c}) {
      uint32_t w;
      std::memcpy(&w, &f, sizeof w);
      words.push_back(w);
    }
  }
};

uint32_t Bits(float f) {
  uint32_t w;
  std::memcpy(&w, &f, sizeof w);
  return w;
}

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
  auto s = Built(31);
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
    auto s = Built(c.n, c.r1, c.r2, c.r3);
    s->MoveLumps(c.t);
    s->FieldPass();
    for (int32_t i = 0; i <= c.n; ++i) {
      for (int32_t j = 0; j <= c.n; ++j) {
        for (int32_t k = 0; k <= c.n; ++k) {
          const GridPoint& p = s->GridPoints[i][j][k];
          float value = 0.0f;
          for (const Lump& l : s->Lumps) {
            const double dx = double(p.x) - l.x, dy = double(p.y) - l.y, dz = double(p.z) - l.z;
            value = static_cast<float>(value +
                                       double(l.radius) * l.radius / (dx * dx + dy * dy + dz * dz));
          }
          ASSERT_EQ(Bits(p.value), Bits(value)) << i << "," << j << "," << k;
          ASSERT_EQ((s->OutsideRows[i][j] >> k) & 1, value >= 1.0f ? 0u : 1u);
        }
      }
    }
  }
  // On lump 1's centre at N = 8: a division by zero, not a trap.
  auto withRadius = Built(8, 0.30f);
  withRadius->ComputeFrame(100);
  EXPECT_EQ(withRadius->GridPoints[6][4][4].value, INFINITY);
  auto zeroRadius = Built(8, 0.0f);
  zeroRadius->ComputeFrame(100);
  EXPECT_TRUE(std::isnan(zeroRadius->GridPoints[6][4][4].value));
  EXPECT_EQ((zeroRadius->OutsideRows[6][4] >> 4) & 1, 1u);  // NaN counts as outside
}

std::vector<uint32_t> EngineStream(Surface& s, int32_t t) {
  s.ComputeFrame(t);
  BitRecorder r;
  s.PolygonisingPass(r);
  return r.words;
}

// The frame as written: the full field pass, then every cell through PolygoniseCell.
std::vector<uint32_t> LiteralStream(Surface& s, int32_t t) {
  s.MoveLumps(t);
  s.FieldPass();
  BitRecorder r;
  const int32_t n = s.CellsPerAxis;
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j < n; ++j)
      for (int32_t k = 0; k < n; ++k) s.PolygoniseCell(s.CellAt(i, j, k), r);
  return r.words;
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
    auto engine = Built(c.n, c.r1, 0.22f, 0.25f, c.tone);
    auto literal = Built(c.n, c.r1, 0.22f, 0.25f, c.tone);
    for (int32_t t : {100, 4321, 77777, 2147483600}) {
      const std::vector<uint32_t> stream = EngineStream(*engine, t);
      EXPECT_EQ(stream, LiteralStream(*literal, t)) << t;
      // The pass after the full field pass sends the same.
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
  auto s = Built(40);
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
  auto s = Built(8, 0.05f);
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

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Streams written by purunimo-framedump (see tests/data/golden/README).
TEST(GoldenStreamTest, SmallGridsMatchByteForByte) {
  struct Case {
    const char* file;
    FrameDumpSettings settings;
  };
  const Case cases[] = {
      {"n5_t100.txt", {100, 5, 1, {30, 22, 25}}},
      {"n8_t100_tone0.txt", {100, 8, 0, {30, 22, 25}}},
      {"n8_t5000_tone2.txt", {5000, 8, 2, {30, 22, 25}}},
      {"n8_failing_cells.txt", {100, 8, 1, {5, 22, 25}}},
      {"n6_huge_t_tone3.txt", {2147483600, 6, 3, {30, 22, 25}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string golden = ReadFile(std::string(PURUNIMO_TEST_DATA "/golden/") + c.file);
    ASSERT_FALSE(golden.empty());
    EXPECT_TRUE(DumpFrame(c.settings) == golden);
  }
}

}  // namespace
}  // namespace purunimo
