// SPDX-License-Identifier: MIT
// The 563 x 21 brushed-metal strip tiled over the settings panel: a light grey that darkens
// evenly from left to right, with faint horizontal streaks.
#include <array>
#include <cmath>

#include "pictures.h"

namespace purunimo::assetgen {
namespace {

constexpr int kWidth = 563;
constexpr int kHeight = 21;
constexpr Rgb kLeft{223, 220, 222};
constexpr Rgb kRight{179, 176, 175};

// A fixed linear congruential sequence, so every run paints the same streaks.
class Streaks {
 public:
  double Next() {
    state_ = state_ * 1103515245u + 12345u;
    return double((state_ >> 8) & 0xFFFF) / 65535.0 * 2.0 - 1.0;  // -1 .. 1
  }

 private:
  uint32_t state_ = 20261220u;
};

}  // namespace

RgbPicture PaintStrip() {
  Streaks random;
  // Each row gets a brightness of its own (the streaks) that wanders slowly along x.
  std::array<double, kHeight> rowOffset{};
  double mean = 0;
  for (double& o : rowOffset) mean += (o = random.Next() * 3.0);
  mean /= kHeight;
  for (double& o : rowOffset) o -= mean;  // keeps the column averages on the stated colours

  std::array<std::array<double, 4>, kHeight> wander{};
  for (auto& row : wander)
    for (double& w : row) w = random.Next();

  RgbPicture p(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      double t = double(x) / (kWidth - 1);
      double slow = wander[y][0] * std::sin(x * 0.021 + wander[y][1] * 3.0) +
                    wander[y][2] * std::sin(x * 0.057 + wander[y][3] * 3.0);
      double grain = random.Next() * 0.6;
      double d = rowOffset[y] + slow * 1.2 + grain;
      auto channel = [&](uint8_t left, uint8_t right) { return left + (right - left) * t + d; };
      p.At(x, y) = {ClampByte(channel(kLeft.r, kRight.r)), ClampByte(channel(kLeft.g, kRight.g)),
                    ClampByte(channel(kLeft.b, kRight.b))};
    }
  }
  return p;
}

}  // namespace purunimo::assetgen
