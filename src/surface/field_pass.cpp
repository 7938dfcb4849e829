// SPDX-License-Identifier: MIT
// The field pass: the lump field's value at lattice points and the side bits the
// polygoniser classifies by, either at every point or only where the surface can be.
#include <cmath>

#include "surface/bits.h"
#include "surface/lane_pair.h"
#include "surface/surface.h"

// Vector functions of this file only (internal linkage), whose -Wpsabi note cannot matter:
// see lane_pair.h.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace purunimo {
namespace {

// The field sum at height z, rounded to single after each lump in lump order. The
// first term stands for 0 + q: q is never -0, so adding the zero changes nothing.
template <class D>
auto FieldValue(const RowTerms& t, D z) {
  D dz = z - t.cz[0];
  auto value = ToFloat(t.rr[0] / (t.xy[0] + dz * dz));
  dz = z - t.cz[1];
  value = ToFloat(ToDouble(value) + t.rr[1] / (t.xy[1] + dz * dz));
  dz = z - t.cz[2];
  value = ToFloat(ToDouble(value) + t.rr[2] / (t.xy[2] + dz * dz));
  return value;
}

// The points of a row that share a cell with a point of `m`: its neighbours along k.
uint64_t AlongK(uint64_t m, uint64_t valid) { return (m | (m << 1) | (m >> 1)) & valid; }

}  // namespace

// Per point: value = 0, then value = float(value + r*r / (dx*dx + dy*dy + dz*dz)) for
// lumps 1, 2, 3, all in double. dx*dx + dy*dy depends only on (i, j) and the lump,
// so it is formed once per row from squares formed once per frame; the additions keep
// their order, so the bits do not change. A point on a lump centre gets r*r / 0: +inf,
// or NaN for a zero radius.
void Surface::PrepareRowTerms(int32_t n) {
  for (int l = 0; l < 3; ++l) {
    for (int32_t i = 0; i <= n; ++i) {
      const double dx = static_cast<double>(axisX_[i]) - Lumps[l].x;
      const double dy = static_cast<double>(axisY_[i]) - Lumps[l].y;
      squares_.dx2[l][i] = dx * dx;
      squares_.dy2[l][i] = dy * dy;
    }
  }
}

RowTerms Surface::TermsOfRow(int32_t i, int32_t j) const {
  RowTerms t;
  for (int l = 0; l < 3; ++l) {
    t.rr[l] = static_cast<double>(Lumps[l].radius) * static_cast<double>(Lumps[l].radius);
    t.cz[l] = Lumps[l].z;
    t.xy[l] = squares_.dx2[l][i] + squares_.dy2[l][j];
  }
  return t;
}

// Two wanted points at a time, whichever they are; an odd last one is done twice.
uint64_t Surface::EvaluateRow(int32_t i, int32_t j, uint64_t points) {
  const RowTerms t = TermsOfRow(i, j);
  GridPoint* row = GridPoints[i][j];
  uint64_t outside = 0;
  while (points != 0) {
    const int k1 = __builtin_ctzll(points);
    points &= points - 1;
    const int k2 = points != 0 ? __builtin_ctzll(points) : k1;
    points &= points - 1;
    const Float2 value = FieldValue(t, Double2{axisZ_[k1], axisZ_[k2]});
    row[k1].value = value[0];
    row[k2].value = value[1];
    const auto inside = value >= 1.0f;  // all ones where inside; NaN is outside
    outside |= (uint64_t(~inside[0] & 1) << k1) | (uint64_t(~inside[1] & 1) << k2);
  }
  return outside;
}

void Surface::FieldPass() {
  const int32_t n = UsedCells();
  if (n < 0) return;
  PrepareRowTerms(n);
  for (int32_t i = 0; i <= n; ++i) {
    for (int32_t j = 0; j <= n; ++j) OutsideRows[i][j] = EvaluateRow(i, j, LowBits(n + 1));
  }
}

// A point needs its exact value when its side is undecided, or when it shares a cell
// with a point that may lie on the other side: that cell may be cut, and its crossings
// read the values of all its corners. Every other point's side is certain and no cut
// cell has it as a corner.
void Surface::FieldPassNearSurface() {
  const int32_t n = UsedCells();
  if (n < 0) return;
  const uint64_t valid = LowBits(n + 1);
  const SideBound bound(Lumps, axisZ_, n);
  PrepareRowTerms(n);
  for (int32_t i = 0; i <= n; ++i) {
    for (int32_t j = 0; j <= n; ++j) {
      const RowSides sides = bound.Row(TermsOfRow(i, j));
      maybeIn_[i][j] = sides.maybeIn;
      maybeOut_[i][j] = sides.maybeOut;
    }
  }
  // Spread along k and j first, then along i.
  for (int32_t i = 0; i <= n; ++i) {
    uint64_t in = 0, out = 0, nextIn = AlongK(maybeIn_[i][0], valid),
             nextOut = AlongK(maybeOut_[i][0], valid);
    for (int32_t j = 0; j <= n; ++j) {
      const uint64_t prevIn = in, prevOut = out;
      in = nextIn;
      out = nextOut;
      nextIn = j < n ? AlongK(maybeIn_[i][j + 1], valid) : 0;
      nextOut = j < n ? AlongK(maybeOut_[i][j + 1], valid) : 0;
      nearIn_[i][j] = prevIn | in | nextIn;
      nearOut_[i][j] = prevOut | out | nextOut;
    }
  }
  for (int32_t i = 0; i <= n; ++i) {
    for (int32_t j = 0; j <= n; ++j) {
      uint64_t nearIn = nearIn_[i][j], nearOut = nearOut_[i][j];
      if (i > 0) {
        nearIn |= nearIn_[i - 1][j];
        nearOut |= nearOut_[i - 1][j];
      }
      if (i < n) {
        nearIn |= nearIn_[i + 1][j];
        nearOut |= nearOut_[i + 1][j];
      }
      const uint64_t in = maybeIn_[i][j], out = maybeOut_[i][j];
      const uint64_t wanted = ((in & out) | (~in & nearIn) | (~out & nearOut)) & valid;
      const uint64_t outside = wanted != 0 ? EvaluateRow(i, j, wanted) : 0;
      OutsideRows[i][j] = (~in & valid & ~wanted) | outside;
    }
  }
}

}  // namespace purunimo
