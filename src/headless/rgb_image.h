// SPDX-License-Identifier: MIT
// A picture in memory as the headless renderer hands it on: rows of r, g, b bytes.
#pragma once

#include <cstdint>
#include <vector>

namespace purunimo {

struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // r, g, b per pixel; row 0 is the top row
};

}  // namespace purunimo
