// SPDX-License-Identifier: MIT
// Where the saver's picture goes when its window spans several monitors: the window over
// the whole virtual screen, and one GL viewport per monitor inside it.
#pragma once

#include <span>
#include <vector>

#include "common/screen_rect.h"
#include "session/projection.h"

namespace purunimo {

struct MonitorLayout {
  ScreenRect window;                // the smallest rectangle holding every monitor
  std::vector<Viewport> viewports;  // one per monitor, in the order given, window-relative
};

// Monitors without area are left out; when none is left, the primary screen stands in for
// them, so the saver always has somewhere to draw.
MonitorLayout LayOutMonitors(std::span<const ScreenRect> monitors, ScreenRect primary);

}  // namespace purunimo
