// SPDX-License-Identifier: MIT
// The saver's view volume for a rectangle of the window: a 45-degree perspective from 1 to
// 100 with the rectangle's own aspect, sent through the frame's graphics layer so that a
// recorder sees the values passed.
#pragma once

#include <cmath>
#include <concepts>

namespace purunimo {

// A rectangle of the drawable in GL's window coordinates (origin at the bottom left).
struct Viewport {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Viewport&) const = default;
};

inline constexpr double kFieldOfViewY = 45.0;
inline constexpr double kNearPlane = 1.0;
inline constexpr double kFarPlane = 100.0;

// The vertical angle for an area: 45 degrees, except where the area is taller than wide.
// There 45 degrees vertically would cut the lumps off at the sides, so the angle widens
// until the narrower side, the width, sees the 45 degrees a landscape area sees vertically.
inline double FieldOfViewY(int width, int height) {
  if (width <= 0 || height <= width) return kFieldOfViewY;
  constexpr double kDegreesPerRadian = 57.295779513082320876798154814105;
  const double halfWidthSlope = std::tan(kFieldOfViewY / 2.0 / kDegreesPerRadian);
  return 2.0 * std::atan(halfWidthSlope * double(height) / double(width)) * kDegreesPerRadian;
}

// Viewport(x, y, w, h) is glViewport; Perspective(fovy, aspect, near, far) replaces the
// projection matrix with gluPerspective's and leaves the model-view matrix current, reset.
template <class G>
concept ProjectionGl = requires(G& gl, int i, double d) {
  gl.Viewport(i, i, i, i);
  gl.Perspective(d, d, d, d);
};

// A height of 0 counts as 1, so that a collapsed window never divides by zero.
template <ProjectionGl G>
void SetProjection(G& gl, Viewport area) {
  if (area.height == 0) area.height = 1;
  gl.Viewport(area.x, area.y, area.width, area.height);
  gl.Perspective(FieldOfViewY(area.width, area.height), double(area.width) / double(area.height),
                 kNearPlane, kFarPlane);
}

}  // namespace purunimo
