// SPDX-License-Identifier: MIT
// The outputs drawn as one strip, as the session lays them out: their widths side by side,
// the tallest one's height. Outputs that come later are drawn with the count set here.
#include "wayland/wayland_rasteriser.h"

#include <algorithm>
#include <cstdint>

#include "posix/rasteriser_environment.h"

namespace purunimo {

void PlanRasteriserThreads(WaylandDisplay& display, const HackOptions& options) {
  RasteriserLoad load;
  // Frame callbacks pace the program at the fastest output's refresh, whatever --delay says.
  int64_t fastest = 0;
  for (const auto& output : display.Outputs()) {
    if (output->gone) continue;
    load.width += output->state.modeWidth;
    load.height = std::max(load.height, output->state.modeHeight);
    if (output->state.refreshMillihertz > 0) {
      const int64_t period = 1000000000LL / output->state.refreshMillihertz;
      fastest = fastest ? std::min(fastest, period) : period;
    }
  }
  load.frameMicroseconds = std::max<int64_t>(options.delayMicroseconds, fastest);
  // A hardware driver never reads the variable, so it needs no taking back.
  SetRasteriserThreads(load);
}

}  // namespace purunimo
