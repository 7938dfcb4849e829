// SPDX-License-Identifier: MIT
// The outputs' modes stand for the surfaces' buffers: at their buffer scale those are the
// outputs' real pixels.
#include "wayland/rasteriser_plan.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

#include "session/rasteriser_threads.h"

namespace purunimo {
namespace {

constexpr const char* kThreads = "LP_NUM_THREADS";
bool setHere = false;

}  // namespace

void PlanRasteriserThreads(WaylandDisplay& display, const HackOptions& options) {
  // All outputs as one drawable of their summed area, as tall as the tallest.
  long long pixels = 0;
  int height = 0;
  // Frame callbacks pace the program at the fastest output's refresh, whatever --delay says.
  int64_t fastest = 0;
  for (const auto& output : display.Outputs()) {
    pixels += static_cast<long long>(output->state.modeWidth) * output->state.modeHeight;
    height = std::max(height, output->state.modeHeight);
    if (output->state.refreshMillihertz > 0) {
      const int64_t period = 1000000000LL / output->state.refreshMillihertz;
      fastest = fastest ? std::min(fastest, period) : period;
    }
  }
  const int64_t frame = std::max<int64_t>(options.delayMicroseconds, fastest);
  RasteriserLoad load;
  load.height = height;
  load.width = height > 0 ? static_cast<int>(pixels / height) : 0;
  load.frameMicroseconds = frame;
  load.processors = static_cast<int>(std::thread::hardware_concurrency());
  load.userSetThreads = std::getenv(kThreads) != nullptr;
  if (const std::optional<int> threads = RasteriserThreads(load)) {
    setHere = setenv(kThreads, std::to_string(*threads).c_str(), 0) == 0;
  }
}

void SettleRasteriserThreads() {
  if (!setHere) return;
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (renderer && DriverOfRenderer(renderer) == GlDriver::Hardware) unsetenv(kThreads);
  setHere = false;
}

}  // namespace purunimo
