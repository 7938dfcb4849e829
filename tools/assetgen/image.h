// SPDX-License-Identifier: MIT
// In-memory pictures the generator paints into before writing them as resource files.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace purunimo::assetgen {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// Straight (not premultiplied) alpha; a = 0 is fully transparent.
struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
};

// Row 0 is the top row; the file writers flip to bottom-up themselves.
template <typename Pixel>
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;

  Picture(int w, int h, Pixel fill = {}) : width(w), height(h), pixels(size_t(w) * h, fill) {}
  Pixel& At(int x, int y) { return pixels[size_t(y) * width + x]; }
  const Pixel& At(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

using RgbPicture = Picture<Rgb>;
using RgbaPicture = Picture<Rgba>;

inline uint8_t ClampByte(double v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); }

// Linear mix: t = 0 gives a, t = 1 gives b.
inline Rgb Mix(Rgb a, Rgb b, double t) {
  return {ClampByte(a.r + (b.r - a.r) * t), ClampByte(a.g + (b.g - a.g) * t),
          ClampByte(a.b + (b.b - a.b) * t)};
}

}  // namespace purunimo::assetgen
