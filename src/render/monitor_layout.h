// Where the saver's picture goes when its window spans several monitors: the window over
// the whole virtual screen, and one GL viewport per monitor inside it.
#pragma once

#include <span>
#include <vector>

#include "render/projection.h"

namespace purunimo {

// A rectangle in screen coordinates: y runs down, the primary monitor's top left is (0, 0),
// monitors left of or above it have negative coordinates. Right and bottom are exclusive.
struct ScreenRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const ScreenRect&) const = default;
};

struct MonitorLayout {
  ScreenRect window;                // the smallest rectangle holding every monitor
  std::vector<Viewport> viewports;  // one per monitor, in the order given, window-relative
};

// Monitors without area are left out; when none is left, the primary screen stands in for
// them, so the saver always has somewhere to draw.
MonitorLayout LayOutMonitors(std::span<const ScreenRect> monitors, ScreenRect primary);

}  // namespace purunimo
