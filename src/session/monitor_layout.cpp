// SPDX-License-Identifier: MIT
// Monitor rectangles to the saver window's rectangle and its per-monitor viewports.
#include "session/monitor_layout.h"

#include <algorithm>

namespace purunimo {

MonitorLayout LayOutMonitors(std::span<const ScreenRect> monitors, ScreenRect primary) {
  std::vector<ScreenRect> usable;
  for (const ScreenRect& m : monitors) {
    if (m.Width() > 0 && m.Height() > 0) usable.push_back(m);
  }
  if (usable.empty()) usable.push_back(primary);

  MonitorLayout layout;
  layout.window = usable.front();
  for (const ScreenRect& m : usable) {
    layout.window.left = std::min(layout.window.left, m.left);
    layout.window.top = std::min(layout.window.top, m.top);
    layout.window.right = std::max(layout.window.right, m.right);
    layout.window.bottom = std::max(layout.window.bottom, m.bottom);
  }
  // GL counts rows from the bottom of the window up.
  for (const ScreenRect& m : usable) {
    layout.viewports.push_back(
        {m.left - layout.window.left, layout.window.bottom - m.bottom, m.Width(), m.Height()});
  }
  return layout;
}

}  // namespace purunimo
