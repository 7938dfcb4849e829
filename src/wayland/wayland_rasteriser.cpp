// SPDX-License-Identifier: MIT
// The outputs drawn as one strip, as the session lays them out: their widths side by side,
// the tallest one's height. Outputs that come later are drawn with the count set here.
#include "wayland/wayland_rasteriser.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>

#include "session/rasteriser_threads.h"

namespace purunimo {

void PlanRasteriserThreads(WaylandDisplay& display, const HackOptions& options) {
  constexpr const char* kThreads = "LP_NUM_THREADS";
  RasteriserLoad load;
  for (const auto& output : display.Outputs()) {
    if (output->gone) continue;
    load.width += output->state.modeWidth;
    load.height = std::max(load.height, output->state.modeHeight);
  }
  load.frameMicroseconds = options.delayMicroseconds;
  load.processors = int(std::thread::hardware_concurrency());
  load.userSetThreads = std::getenv(kThreads) != nullptr;
  // A hardware driver never reads the variable, so it needs no taking back.
  if (const std::optional<int> threads = RasteriserThreads(load)) {
    setenv(kThreads, std::to_string(*threads).c_str(), 0);
  }
}

}  // namespace purunimo
