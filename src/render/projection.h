// The saver's view volume for a rectangle of the window: a 45-degree perspective from 1 to
// 100 with the rectangle's own aspect, sent through the frame's graphics layer so that a
// recorder sees the values passed.
#pragma once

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
  gl.Perspective(kFieldOfViewY, double(area.width) / double(area.height), kNearPlane, kFarPlane);
}

}  // namespace purunimo
