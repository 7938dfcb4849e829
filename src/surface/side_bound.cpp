// SPDX-License-Identifier: MIT
// The side bound. Why it never misjudges a point: the exact pass forms each lump's term
// r*r / d^2 in double and rounds the running sum to single after each lump, so the value
// it stores is the real sum f of the terms within a factor 1 +- 4 * 2^-24 (all terms are
// positive). The estimate below forms the same sum in single precision from the same
// inputs, with the processor's reciprocal estimate (relative error at most 1.5 * 2^-12,
// as both x86 vendors document it) instead of a division: within 1 +- (1.5 * 2^-12 +
// 10 * 2^-24) of f. A margin of 2^-9 around the iso-level covers both several times.
// Where the single steps would underflow (a point within 2^-30 of a centre), the term
// is beyond 2^19 for any radius the bound accepts, or 0 / 0; infinite and NaN estimates
// decide nothing.
#include "surface/side_bound.h"

#include <cmath>

#include "surface/bits.h"

// Vector functions of this file only (internal linkage), whose -Wpsabi note cannot matter:
// see lane_pair.h.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace purunimo {
namespace {

constexpr float Below = 1.0f - 1.0f / 512;
constexpr float Above = 1.0f + 1.0f / 512;

using Float4 = float __attribute__((vector_size(16)));
using Int4 = int32_t __attribute__((vector_size(16)));

// Bit l for lane l that is set (all ones).
inline uint64_t LaneBits(Int4 m) {
#if defined(__SSE__) && !defined(__EMSCRIPTEN__)
  return uint64_t(__builtin_ia32_movmskps(reinterpret_cast<Float4>(m)));
#else
  return uint64_t((m[0] & 1) | (m[1] & 2) | (m[2] & 4) | (m[3] & 8));
#endif
}

// The range the error argument covers: finite centres within 2^10 of the origin, radii
// squared 0 or between 2^-40 and 2^40.
bool InRange(const Lump& l) {
  const double rr = double(l.radius) * double(l.radius);
  const bool radius = rr == 0.0 || (rr >= 0x1p-40 && rr <= 0x1p40);
  auto near = [](float c) { return std::fabs(c) <= 1024.0f; };  // false for NaN
  return radius && near(l.x) && near(l.y) && near(l.z);
}

// a / b, or an estimate of it within 1.5 * 2^-12 (infinite for a zero or tiny b).
inline Float4 Quotient(Float4 a, Float4 b) {
#if defined(__SSE__) && !defined(__EMSCRIPTEN__)
  return a * __builtin_ia32_rcpps(b);
#else
  return a / b;
#endif
}

}  // namespace

SideBound::SideBound(const Lump (&lumps)[3], const float* zs, int32_t n) : zs_(zs) {
  if (n < 0 || n + 1 > RowLanes) return;
  points_ = n + 1;
  valid_ = LowBits(points_);
  float zMin = zs[0], zMax = zs[0];
  for (int32_t k = 1; k <= n; ++k) {
    zMin = std::fmin(zMin, zs[k]);
    zMax = std::fmax(zMax, zs[k]);
  }
  usable_ = std::isfinite(zMin) && std::isfinite(zMax);
  for (int l = 0; l < 3; ++l) {
    usable_ = usable_ && InRange(lumps[l]);
    rr_[l] = float(double(lumps[l].radius) * double(lumps[l].radius));
    cz_[l] = lumps[l].z;
    const double c = lumps[l].z;
    const double gap = c < zMin ? zMin - c : (c > zMax ? c - zMax : 0.0);
    gap2_[l] = gap * gap;
  }
}

RowSides SideBound::Row(const RowTerms& t) const {
  if (!usable_) return {valid_, valid_};
  // The whole row first: at every point each term is at most r*r / (xy + gap^2). With
  // d_l = xy_l + gap_l^2, the sum stays below the margin when (multiplied out, so that
  // no division is needed) sum_l rr_l * prod_{m != l} d_m < Below * prod_l d_l.
  const double d0 = t.xy[0] + gap2_[0], d1 = t.xy[1] + gap2_[1], d2 = t.xy[2] + gap2_[2];
  const double reach = t.rr[0] * d1 * d2 + t.rr[1] * d0 * d2 + t.rr[2] * d0 * d1;
  if (reach < double(Below) * (d0 * d1 * d2)) return {0, valid_};

  const Float4 b0 = Float4{} + float(t.xy[0]), b1 = Float4{} + float(t.xy[1]),
               b2 = Float4{} + float(t.xy[2]);
  const Float4 a0 = Float4{} + rr_[0], a1 = Float4{} + rr_[1], a2 = Float4{} + rr_[2];
  const Float4 c0 = Float4{} + cz_[0], c1 = Float4{} + cz_[1], c2 = Float4{} + cz_[2];
  uint64_t below = 0, above = 0;
  for (int32_t k = 0; k < points_; k += 4) {
    Float4 z;
    __builtin_memcpy(&z, zs_ + k, sizeof z);
    Float4 dz = z - c0;
    Float4 f = Quotient(a0, b0 + dz * dz);
    dz = z - c1;
    f += Quotient(a1, b1 + dz * dz);
    dz = z - c2;
    f += Quotient(a2, b2 + dz * dz);
    below |= LaneBits(f < Below) << k;
    above |= LaneBits((f >= Above) & (f < INFINITY)) << k;
  }
  return {~below & valid_, ~above & valid_};
}

}  // namespace purunimo
