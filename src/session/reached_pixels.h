// SPDX-License-Identifier: MIT
// The pixels of a viewport that a frame's vertices can reach, so that a host which hands
// on its pictures by copying them can copy only the part that changes: everywhere else a
// frame is the cleared tone.
#pragma once

#include <algorithm>
#include <cmath>
#include <span>

namespace purunimo {

// [x0, x1) x [y0, y1) in a viewport's pixels, GL's way up (the first row at the bottom).
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  bool operator==(const PixelBox&) const = default;
};

inline PixelBox Union(const PixelBox& a, const PixelBox& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// A buffer that keeps the last frame written into it: a new frame must write the pixels
// it reaches and those the kept one reached; a buffer that holds no frame yet, all of them.
struct KeptFrame {
  bool holds = false;
  PixelBox reached;

  PixelBox Replace(const PixelBox& next, const PixelBox& whole) {
    const PixelBox write = holds ? Union(reached, next) : whole;
    holds = true;
    reached = next;
    return write;
  }
};

// Rasterised lines and the rounding of a corner's projection stay within this many pixels
// of the corners' box.
inline constexpr int kReachMargin = 4;

// The box around a frame's positions in the model's space.
struct PositionBounds {
  bool any = false;    // some position at all
  bool finite = true;  // every coordinate a finite number
  double low[3] = {0, 0, 0}, high[3] = {0, 0, 0};
};

// Over the positions x, y, z at `offset` in every `stride` floats.
inline PositionBounds BoundsOf(std::span<const float> floats, int stride, int offset) {
  PositionBounds bounds;
  const size_t count = stride > 0 ? floats.size() / size_t(stride) : 0;
  if (count == 0 || offset < 0 || stride < offset + 3) return bounds;
  bounds.any = true;
  for (int axis = 0; axis < 3; ++axis) {
    bounds.low[axis] = bounds.high[axis] = floats[size_t(offset + axis)];
  }
  for (size_t i = 0; i < count; ++i) {
    const float* position = floats.data() + i * size_t(stride) + size_t(offset);
    for (int axis = 0; axis < 3; ++axis) {
      const double v = position[axis];
      if (!std::isfinite(v)) {
        bounds.finite = false;
        return bounds;
      }
      bounds.low[axis] = std::min(bounds.low[axis], v);
      bounds.high[axis] = std::max(bounds.high[axis], v);
    }
  }
  return bounds;
}

// The bounds taken through the model-view and projection matrices (column-major, as
// glGetFloatv gives them) into a width x height viewport. Every projected point of a box
// in front of the eye lies within its corners' projections, so the box's eight corners
// bound every vertex; a corner at or behind the eye bounds nothing, and then the whole
// viewport is reached.
inline PixelBox ReachedPixels(const PositionBounds& bounds, const float modelView[16],
                              const float projection[16], int width, int height) {
  const PixelBox whole{0, 0, width, height};
  if (!bounds.any) return {};
  if (!bounds.finite) return whole;
  const double* low = bounds.low;
  const double* high = bounds.high;
  double left = HUGE_VAL, bottom = HUGE_VAL, right = -HUGE_VAL, top = -HUGE_VAL;
  for (int corner = 0; corner < 8; ++corner) {
    const double p[4] = {corner & 1 ? high[0] : low[0], corner & 2 ? high[1] : low[1],
                         corner & 4 ? high[2] : low[2], 1.0};
    double eye[4], clip[4];
    for (int row = 0; row < 4; ++row) {
      eye[row] = 0;
      for (int k = 0; k < 4; ++k) eye[row] += double(modelView[k * 4 + row]) * p[k];
    }
    for (int row = 0; row < 4; ++row) {
      clip[row] = 0;
      for (int k = 0; k < 4; ++k) clip[row] += double(projection[k * 4 + row]) * eye[k];
    }
    if (!(clip[3] > 1e-6)) return whole;
    const double x = (clip[0] / clip[3] * 0.5 + 0.5) * width;
    const double y = (clip[1] / clip[3] * 0.5 + 0.5) * height;
    if (!std::isfinite(x) || !std::isfinite(y)) return whole;
    left = std::min(left, x);
    right = std::max(right, x);
    bottom = std::min(bottom, y);
    top = std::max(top, y);
  }
  // Far outside the viewport: clamped before the conversion, so no int overflows.
  const auto clamp = [](double v, int limit) { return int(std::clamp(v, 0.0, double(limit))); };
  return {clamp(std::floor(left) - kReachMargin, width),
          clamp(std::floor(bottom) - kReachMargin, height),
          clamp(std::ceil(right) + kReachMargin, width),
          clamp(std::ceil(top) + kReachMargin, height)};
}

}  // namespace purunimo
