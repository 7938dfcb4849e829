// SPDX-License-Identifier: MIT
// The program icon: two merged pale lumps, a small one at the upper left of a large one,
// on a transparent ground. Painted from a two-dimensional lump field and lit like domes.
#include <array>
#include <cmath>

#include "pictures.h"

namespace purunimo::assetgen {
namespace {

struct Blob {
  double x, y, radius;  // in units of the icon's side, y downwards
};
constexpr std::array<Blob, 2> kBlobs{{{0.60, 0.61, 0.29}, {0.25, 0.26, 0.165}}};

double Field(double x, double y) {
  double sum = 0;
  for (const Blob& b : kBlobs) {
    double d2 = (x - b.x) * (x - b.x) + (y - b.y) * (y - b.y);
    sum += b.radius * b.radius / std::max(d2, 1e-12);
  }
  return sum;
}

// For a lone lump sqrt(1 - 1/field) is exactly the height of a sphere over its disc
// (in units of its radius); for merged lumps it rounds off the join the same way.
double Height(double x, double y) {
  double f = Field(x, y);
  return f <= 1.0 ? 0.0 : std::sqrt(1.0 - 1.0 / f);
}

struct Sample {
  bool inside;
  double r, g, b;
};

Sample Shade(double x, double y) {
  if (Field(x, y) < 1.0) return {false, 0, 0, 0};
  constexpr double kStep = 0.004;
  double dx = (Height(x + kStep, y) - Height(x - kStep, y)) / (2 * kStep);
  double dy = (Height(x, y + kStep) - Height(x, y - kStep)) / (2 * kStep);
  // Steepness is scaled down so that the rim darkens without turning black.
  double nx = -dx * 0.12, ny = -dy * 0.12, nz = 1.0;
  double len = std::sqrt(nx * nx + ny * ny + nz * nz);
  nx /= len, ny /= len, nz /= len;
  // Light from the upper left, in front.
  constexpr double lx = -0.45, ly = -0.55, lz = 0.70;
  double diffuse = std::max(0.0, nx * lx + ny * ly + nz * lz);
  double hx = lx, hy = ly, hz = lz + 1.0;  // half vector towards the viewer
  double hl = std::sqrt(hx * hx + hy * hy + hz * hz);
  double specular = std::pow(std::max(0.0, (nx * hx + ny * hy + nz * hz) / hl), 24.0);
  double light = 0.35 + 0.65 * diffuse;
  // Pale pinkish white.
  return {true, std::min(255.0, 252 * light + 60 * specular),
          std::min(255.0, 224 * light + 70 * specular),
          std::min(255.0, 232 * light + 70 * specular)};
}

}  // namespace

RgbaPicture PaintIcon(int size) {
  constexpr int kSub = 8;  // samples per pixel and axis
  RgbaPicture p(size, size);
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      double r = 0, g = 0, b = 0;
      int covered = 0;
      for (int sy = 0; sy < kSub; ++sy) {
        for (int sx = 0; sx < kSub; ++sx) {
          Sample s = Shade((px + (sx + 0.5) / kSub) / size, (py + (sy + 0.5) / kSub) / size);
          if (!s.inside) continue;
          ++covered;
          r += s.r, g += s.g, b += s.b;
        }
      }
      if (covered == 0) continue;
      p.At(px, py) = {ClampByte(r / covered), ClampByte(g / covered), ClampByte(b / covered),
                      ClampByte(255.0 * covered / (kSub * kSub))};
    }
  }
  return p;
}

}  // namespace purunimo::assetgen
