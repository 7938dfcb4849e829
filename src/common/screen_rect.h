// SPDX-License-Identifier: MIT
// A rectangle on the screen, the one shape monitors, windows and their paths are given in.
#pragma once

namespace purunimo {

// Screen coordinates: y runs down, the primary monitor's top left is (0, 0), monitors left
// of or above it have negative coordinates. Right and bottom are exclusive.
struct ScreenRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const ScreenRect&) const = default;
};

}  // namespace purunimo
