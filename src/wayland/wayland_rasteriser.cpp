// SPDX-License-Identifier: MIT
// The outputs drawn as one strip, as the session lays them out: their widths side by side,
// the tallest one's height. Outputs that come later are drawn with the count set here.
#include "wayland/wayland_rasteriser.h"

#include <algorithm>
#include <vector>

#include "posix/rasteriser_environment.h"

namespace purunimo {

RasteriserLoad OutputsLoad(std::span<const OutputState> outputs, int64_t delayMicroseconds) {
  RasteriserLoad load;
  int64_t fastest = 0;
  for (const OutputState& output : outputs) {
    load.width += output.modeWidth;
    load.height = std::max(load.height, output.modeHeight);
    if (output.refreshMillihertz > 0) {
      const int64_t period = 1000000000LL / output.refreshMillihertz;
      fastest = fastest ? std::min(fastest, period) : period;
    }
  }
  load.frameMicroseconds = std::max(delayMicroseconds, fastest);
  return load;
}

void PlanRasteriserThreads(WaylandDisplay& display, const HackOptions& options) {
  std::vector<OutputState> outputs;
  for (const auto& output : display.Outputs()) {
    if (!output->gone) outputs.push_back(output->state);
  }
  // A hardware driver never reads the variable, so it needs no taking back.
  SetRasteriserThreads(OutputsLoad(outputs, options.delayMicroseconds));
}

}  // namespace purunimo
