// SPDX-License-Identifier: MIT
// Marching cubes for one cell and the per-frame polygonising pass, as templates on
// the vertex sink so that the per-vertex call is inlined. The definitions behind
// surface.h's templates: included at its end only, never on its own.
#pragma once

#include <cmath>
#include <cstdint>

#include "surface/tables.h"
#include "surface/vertex_colour.h"

namespace purunimo {

inline std::optional<Point3> Surface::InterpolateEdge(const Point3& pos1, const Point3& pos2,
                                                      float val1, float val2) {
  if (std::fabs(val1) == 1.0f) return pos1;
  if (std::fabs(val2) == 1.0f) return pos2;
  if (val1 == val2) return pos1;
  const float mu = static_cast<float>((1.0 - static_cast<double>(val1)) /
                                      (static_cast<double>(val2) - static_cast<double>(val1)));
  if (std::isnan(mu)) return std::nullopt;
  const double m = mu;
  auto along = [m](float a, float b) {
    return static_cast<float>(static_cast<double>(a) +
                              (static_cast<double>(b) - static_cast<double>(a)) * m);
  };
  return Point3{along(pos1.x, pos2.x), along(pos1.y, pos2.y), along(pos1.z, pos2.z)};
}

template <VertexSink S>
void Surface::VertexColour(const Point3& p, S& sink) const {
  // No colour for other tones: the surface keeps GL's initial white.
  if (const std::optional<VertexRgb> c = VertexToneColour(p, ColorTone))
    sink.Colour(c->r, c->g, c->b);
}

template <VertexSink S>
void Surface::PolygoniseCell(const Cell& cell, S& sink) const {
  int cubeIndex = 0;
  for (int c = 0; c < 8; ++c) {
    if (!(cell.corners[c].value >= 1.0f)) cubeIndex |= 1 << c;  // NaN counts as outside
  }
  const unsigned mask = static_cast<uint16_t>(EdgeTable[cubeIndex]);
  if (mask == 0) return;

  // All crossings first: a cell whose interpolation fails must send nothing at all.
  // Uncut edges' entries stay zero (a table row never names them).
  Point3 crossings[12];
  for (int e = 0; e < 12; ++e) {
    if ((mask & (1u << e)) == 0) {
      crossings[e] = Point3{0.0f, 0.0f, 0.0f};
      continue;
    }
    const GridPoint& a = cell.corners[EdgeCorners[e][0]];
    const GridPoint& b = cell.corners[EdgeCorners[e][1]];
    const std::optional<Point3> p =
        InterpolateEdge(Point3{a.x, a.y, a.z}, Point3{b.x, b.y, b.z}, a.value, b.value);
    if (!p) return;
    crossings[e] = *p;
  }

  const int16_t* row = TriTable[cubeIndex];
  auto isEdge = [](int16_t e) { return e >= 0 && e < 12; };
  for (int n = 0; n + 2 < 16 && row[n] != -1; n += 3) {
    // A well-formed row never fails this; it only keeps a damaged table in bounds.
    if (!isEdge(row[n]) || !isEdge(row[n + 1]) || !isEdge(row[n + 2])) return;
    const Point3& p0 = crossings[row[n]];
    const Point3& p1 = crossings[row[n + 1]];
    const Point3& p2 = crossings[row[n + 2]];
    VertexColour(p0, sink);
    sink.Vertex(p0.x, p0.y, p0.z);
    VertexColour(p1, sink);
    sink.Vertex(p1.x, p1.y, p1.z);
    sink.Vertex(p2.x, p2.y, p2.z);  // drawn in the second vertex's colour
  }
}

// Cube index of cell (j, k) from the side bits of the four point rows along k that
// bound the cell's row, rows[di][dj] for the points (i + di, j + dj): bit c for corner
// c, set when the corner lies outside.
constexpr int CubeIndexFromSides(const uint64_t (&rows)[2][2], int k) {
  const unsigned a = (rows[0][0] >> k) & 3, b = (rows[1][0] >> k) & 3;
  const unsigned c = (rows[0][1] >> k) & 3, d = (rows[1][1] >> k) & 3;
  return static_cast<int>((a & 1) | ((a & 2) << 2) | (b << 1) | ((c & 1) << 4) | ((c & 2) << 6) |
                          (d << 5));
}

// The shifts above follow the corner numbering of CornerOffsets.
constexpr bool CubeIndexFollowsTheCorners() {
  for (int c = 0; c < 8; ++c) {
    const int* o = CornerOffsets[c];
    uint64_t rows[2][2] = {};
    rows[o[0]][o[1]] = uint64_t{1} << (5 + o[2]);
    if (CubeIndexFromSides(rows, 5) != 1 << c) return false;
  }
  return true;
}
static_assert(CubeIndexFollowsTheCorners());

template <class S>
requires VertexSink<S> || TriangleSink<S>
void Surface::PolygonisingPass(S& sink) {
  const int32_t n = UsedCells();
  if (n <= 0) return;
  switch (ColorTone) {
    case 0:
      EmitCells<0>(sink, n);
      break;
    case 1:
      EmitCells<1>(sink, n);
      break;
    case 2:
      EmitCells<2>(sink, n);
      break;
    default:
      EmitCells<-1>(sink, n);  // no colour: the surface keeps GL's initial white
      break;
  }
}

// A cell whose eight corners lie on one side has cube index 0 or 255, which cut no edge
// and send nothing, so only the cells with mixed corner sides are visited.
// The colour of a crossing for tone 0, 1 or 2: the tone's channel gets s + 0.1.
template <int Tone, VertexSink S>
inline void SendColour(const Crossing& p, S& sink) {
  if constexpr (Tone == 0) sink.Colour(p.t, p.s, p.s);
  if constexpr (Tone == 1) sink.Colour(p.s, p.t, p.s);
  if constexpr (Tone == 2) sink.Colour(p.s, p.s, p.t);
}

// One triangle's calls for tone 0, 1 or 2 (any other tone: vertices only). The third
// vertex takes the second one's colour, so only its position is read.
template <int Tone, VertexSink S, class P>
inline void SendTriangle(const Crossing& p0, const Crossing& p1, const P& p2, S& sink) {
  SendColour<Tone>(p0, sink);
  sink.Vertex(p0.x, p0.y, p0.z);
  SendColour<Tone>(p1, sink);
  sink.Vertex(p1.x, p1.y, p1.z);
  sink.Vertex(p2.x, p2.y, p2.z);  // drawn in the second vertex's colour
}

template <int Tone, class S>
void Surface::EmitCells(S& sink, int32_t n) {
  const uint64_t cellBits = (uint64_t{1} << n) - 1;
  bool failedBefore = false;
  for (int32_t i = 0; i < n; ++i) {
    const bool failedHere = crossings_.Build(GridPoints, OutsideRows, i, n);
    // The slab before crossed the edges along j of this slab's low plane, so a failure
    // there can be walked by this slab's cells too.
    const bool anyFailed = failedHere || failedBefore;
    failedBefore = failedHere;
    const VertexSlots(&lists)[256] = vertexSlots_[i & 1];
    for (int32_t j = 0; j < n; ++j) {
      const uint64_t rows[2][2] = {{OutsideRows[i][j], OutsideRows[i][j + 1]},
                                   {OutsideRows[i + 1][j], OutsideRows[i + 1][j + 1]}};
      const uint64_t anyNear = rows[0][0] | rows[0][1] | rows[1][0] | rows[1][1];
      const uint64_t allNear = rows[0][0] & rows[0][1] & rows[1][0] & rows[1][1];
      const uint64_t anyOut = anyNear | (anyNear >> 1), allOut = allNear & (allNear >> 1);
      uint64_t mixed = anyOut & ~allOut & cellBits;
      while (mixed != 0) {
        const int k = __builtin_ctzll(mixed);
        mixed &= mixed - 1;
        const VertexSlots& list = lists[CubeIndexFromSides(rows, k)];
        const Crossing* slots = crossings_.CellSlots(j, k);
        // A failed crossing fails every cell that walks it: such a cell sends nothing.
        if (anyFailed) {
          bool failed = false;
          for (int v = 0; v < list.count; ++v) failed |= std::isnan(slots[list.slots[v]].x);
          if (failed) continue;
        }
        for (int v = 0; v < list.count; v += 3) {
          const Crossing& p0 = slots[list.slots[v]];
          const Crossing& p1 = slots[list.slots[v + 1]];
          const Crossing& p2 = slots[list.slots[v + 2]];
          if constexpr (TriangleSink<S>) {
            sink.Triangle(p0, p1, p2);
          } else {
            SendTriangle<Tone>(p0, p1, p2, sink);
          }
        }
      }
    }
  }
}

}  // namespace purunimo
