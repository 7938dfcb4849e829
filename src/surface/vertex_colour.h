// SPDX-License-Identifier: MIT
// A vertex's colour: its distance from the centre of the lattice, tinted by the colour
// tone in one channel. Shared by the cell polygoniser and the crossing planes.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

#include "surface/types.h"

namespace purunimo {

struct VertexRgb {
  float r, g, b;
};

// The tone's channel, from the other two: s + 0.1 in double precision.
inline float TintedChannel(float s) { return static_cast<float>(static_cast<double>(s) + 0.1); }

// Nothing for a tone other than 0, 1 and 2: no colour is set.
inline std::optional<VertexRgb> VertexToneColour(const Point3& p, int16_t tone) {
  const double x = p.x, y = p.y, z = p.z;
  const float s = static_cast<float>(std::sqrt(x * x + y * y + z * z));
  const float t = TintedChannel(s);
  switch (tone) {
    case 0:
      return VertexRgb{t, s, s};
    case 1:
      return VertexRgb{s, t, s};
    case 2:
      return VertexRgb{s, s, t};
    default:
      return std::nullopt;
  }
}

}  // namespace purunimo
