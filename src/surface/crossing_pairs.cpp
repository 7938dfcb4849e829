// SPDX-License-Identifier: MIT
// Two crossings per step. Each lane performs exactly the scalar steps of InterpolateEdge
// and of the vertex colour (IEEE, no contraction, the same roundings to single), and the
// rare crossings that lie on a corner take the scalar function itself.
#include "surface/crossing_pairs.h"

#include <cmath>

#include "surface/lane_pair.h"
#include "surface/surface.h"
#include "surface/vertex_colour.h"

// Vector functions of this file only (internal linkage), whose -Wpsabi note cannot matter:
// see lane_pair.h.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace purunimo {
namespace {

inline Double2 Sqrt(Double2 d) {
// WebAssembly builds define __SSE2__ without the x86 builtins.
#if defined(__SSE2__) && !defined(__EMSCRIPTEN__)
  return __builtin_ia32_sqrtpd(d);
#else
  return Double2{std::sqrt(d[0]), std::sqrt(d[1])};
#endif
}

// One crossing by the scalar functions themselves; false when it failed.
bool CrossOne(const EdgeJob& job) {
  const GridPoint &a = *job.first, &b = *job.second;
  const std::optional<Point3> p =
      Surface::InterpolateEdge({a.x, a.y, a.z}, {b.x, b.y, b.z}, a.value, b.value);
  if (!p) {
    job.slot->x = NAN;
    return false;
  }
  const VertexRgb c = *VertexToneColour(*p, 0);  // (t, s, s)
  *job.slot = {p->x, p->y, p->z, c.g, c.r};
  return true;
}

}  // namespace

bool CrossEdges(const EdgeJob* jobs, int count) {
  bool ok = true;
  for (int n = 0; n < count; n += 2) {
    const EdgeJob& j0 = jobs[n];
    const EdgeJob& j1 = jobs[n + 1 < count ? n + 1 : n];
    const GridPoint &a0 = *j0.first, &b0 = *j0.second, &a1 = *j1.first, &b1 = *j1.second;
    const Double2 v1{a0.value, a1.value}, v2{b0.value, b1.value};
    const Float2 mu = ToFloat((1.0 - v1) / (v2 - v1));
    const Double2 m = ToDouble(mu);
    // InterpolateEdge takes a corner instead when a value is exactly 1 or both are equal,
    // and fails on an invalid operation (mu NaN): such pairs are left to it.
    const auto special =
        (v1 == 1.0) | (v1 == -1.0) | (v2 == 1.0) | (v2 == -1.0) | (v1 == v2) | (m != m);
    if ((special[0] | special[1]) != 0) {
      ok &= CrossOne(j0);
      ok &= CrossOne(j1);
      continue;
    }
    auto along = [m](float p0, float p1, float q0, float q1) {
      const Double2 p{p0, p1}, q{q0, q1};
      return ToFloat(p + (q - p) * m);
    };
    const Float2 x = along(a0.x, a1.x, b0.x, b1.x);
    const Float2 y = along(a0.y, a1.y, b0.y, b1.y);
    const Float2 z = along(a0.z, a1.z, b0.z, b1.z);
    const Double2 dx = ToDouble(x), dy = ToDouble(y), dz = ToDouble(z);
    const Float2 s = ToFloat(Sqrt(dx * dx + dy * dy + dz * dz));
    const Float2 t = ToFloat(ToDouble(s) + 0.1);
    *j0.slot = {x[0], y[0], z[0], s[0], t[0]};
    *j1.slot = {x[1], y[1], z[1], s[1], t[1]};
  }
  return ok;
}

}  // namespace purunimo
