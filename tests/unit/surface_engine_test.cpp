// SPDX-License-Identifier: MIT
// The engine's frame against a plain reference over many random settings and times: the
// field at every point by the formula, every cell built from the points and sent through
// PolygoniseCell. Includes lump centres on and next to lattice points, radii of zero,
// tiny, huge and non-finite, and grid sizes outside 1 to 50.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

#include "surface/surface.h"
#include "surface/tables.h"
#include "surface_support.h"

namespace purunimo {
namespace {

using support::BitRecorder;

// The plain frame for the surface's current lumps and positions: values by the formula,
// and the stream of PolygoniseCell over every cell.
struct PlainFrame {
  std::vector<float> values;  // (i, j, k) at (i * points + j) * points + k
  int32_t points = 0;
  std::vector<uint32_t> stream;

  float Value(int32_t i, int32_t j, int32_t k) const {
    return values[(size_t(i) * points + j) * points + k];
  }
};

PlainFrame Plain(const Surface& s) {
  PlainFrame plain;
  const int32_t n = std::min(s.CellsPerAxis, MaxCellsPerAxis);
  if (n < 0) return plain;
  plain.points = n + 1;
  plain.values.resize(size_t(plain.points) * plain.points * plain.points);
  for (int32_t i = 0; i <= n; ++i)
    for (int32_t j = 0; j <= n; ++j)
      for (int32_t k = 0; k <= n; ++k) {
        plain.values[(size_t(i) * plain.points + j) * plain.points + k] =
            support::FieldByFormula(s, s.GridPoints[i][j][k]);
      }
  BitRecorder r;
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j < n; ++j)
      for (int32_t k = 0; k < n; ++k) {
        Cell cell;
        for (int c = 0; c < 8; ++c) {
          const int* o = CornerOffsets[c];
          cell.corners[c] = s.GridPoints[i + o[0]][j + o[1]][k + o[2]];
          cell.corners[c].value = plain.Value(i + o[0], j + o[1], k + o[2]);
        }
        s.PolygoniseCell(cell, r);
      }
  plain.stream = std::move(r.words);
  return plain;
}

// Every point's side as the plain values give it, and the plain value at every corner of
// every cut cell: what the polygonising pass may read.
void ExpectSidesAndCutCorners(const Surface& s, const PlainFrame& plain) {
  const int32_t n = plain.points - 1;
  auto outside = [&](int32_t i, int32_t j, int32_t k) { return !(plain.Value(i, j, k) >= 1.0f); };
  for (int32_t i = 0; i <= n; ++i)
    for (int32_t j = 0; j <= n; ++j)
      for (int32_t k = 0; k <= n; ++k)
        ASSERT_EQ((s.OutsideRows[i][j] >> k) & 1, outside(i, j, k) ? 1u : 0u)
            << "side of " << i << "," << j << "," << k;
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j < n; ++j)
      for (int32_t k = 0; k < n; ++k) {
        int out = 0;
        for (const int* o : CornerOffsets) out += outside(i + o[0], j + o[1], k + o[2]);
        if (out == 0 || out == 8) continue;
        for (const int* o : CornerOffsets) {
          const float engine = s.GridPoints[i + o[0]][j + o[1]][k + o[2]].value;
          ASSERT_EQ(BitRecorder::Bits(engine),
                    BitRecorder::Bits(plain.Value(i + o[0], j + o[1], k + o[2])))
              << "corner " << i + o[0] << "," << j + o[1] << "," << k + o[2] << " of cut cell " << i
              << "," << j << "," << k;
        }
      }
}

float RandomRadius(std::mt19937& rng) {
  const float special[] = {0.0f,         1e-7f, 0.1f,  0.5f,
                           327.67f,      -0.3f, 3e19f, std::numeric_limits<float>::infinity(),
                           std::nanf("")};
  std::uniform_int_distribution<int> pick(0, 39);
  const int p = pick(rng);
  if (p < int(std::size(special))) return special[p];
  return std::uniform_real_distribution<float>(0.05f, 0.6f)(rng);
}

// Moves lump 2 or 3 onto a lattice point, or a hair's breadth beside one.
void PlaceOnALatticePoint(Surface& s, std::mt19937& rng) {
  const int32_t n = std::min(s.CellsPerAxis, MaxCellsPerAxis);
  if (n <= 0) return;
  std::uniform_int_distribution<int32_t> index(0, n);
  const GridPoint& p = s.GridPoints[index(rng)][index(rng)][index(rng)];
  Lump& l = s.Lumps[1 + std::uniform_int_distribution<int>(0, 1)(rng)];
  const float nudge[] = {0.0f, 0.0f, 1e-30f, 1e-7f, -3e-8f};
  const float d = nudge[std::uniform_int_distribution<int>(0, 4)(rng)];
  l.x = p.x + d;
  l.y = p.y;
  l.z = p.z - d;
}

TEST(SurfaceEngineTest, RandomFramesEqualThePlainFrame) {
  std::mt19937 rng(20240613);
  std::uniform_int_distribution<int> percent(0, 99);
  for (int round = 0; round < 240; ++round) {
    int32_t n = std::uniform_int_distribution<int32_t>(1, 50)(rng);
    if (percent(rng) < 5) n = std::uniform_int_distribution<int32_t>(-2, 0)(rng);
    if (percent(rng) < 3) n = 77;
    const float r1 = RandomRadius(rng), r2 = RandomRadius(rng), r3 = RandomRadius(rng);
    const int16_t tone = int16_t(std::uniform_int_distribution<int>(-1, 3)(rng));
    std::ostringstream name;
    name << "round " << round << ": N " << n << ", radii " << r1 << " " << r2 << " " << r3
         << ", tone " << tone;
    SCOPED_TRACE(name.str());

    auto s = support::LoadedSurface(n, r1, r2, r3, tone);
    // Frames one after another on the same lattice, so that the values the engine leaves
    // alone are those of an earlier frame.
    for (int frame = 0; frame < 3; ++frame) {
      const int32_t t = percent(rng) < 20 ? int32_t(rng())
                                          : std::uniform_int_distribution<int32_t>(0, 40000)(rng);
      SCOPED_TRACE(t);
      s->MoveLumps(t);
      if (percent(rng) < 15) PlaceOnALatticePoint(*s, rng);
      s->FieldPassNearSurface();
      BitRecorder engine;
      s->PolygonisingPass(engine);
      const PlainFrame plain = Plain(*s);
      ASSERT_EQ(engine.words, plain.stream);
      ExpectSidesAndCutCorners(*s, plain);
    }
  }
}

// A failed crossing is found by the slab that crosses it, but the next slab's cells walk
// the edges along j of their low plane too: they must send nothing either. Lump 1 of
// radius 0 sits on a lattice point (0 / 0 there) and lump 3's radius is tiny.
TEST(SurfaceEngineTest, ACrossingFailedInTheSlabBeforeFailsTheCellsThatWalkIt) {
  auto s = support::LoadedSurface(16, 0.0f, 0.625f, 0x1.fffdfep-126f / 100.0f, -32768);
  for (const int32_t t : {2147451519, 2147419391}) {
    SCOPED_TRACE(t);
    s->ComputeFrame(t);
    BitRecorder engine;
    s->PolygonisingPass(engine);
    ASSERT_EQ(engine.words, Plain(*s).stream);
  }
}

}  // namespace
}  // namespace purunimo
