// SPDX-License-Identifier: MIT
// setenv and unsetenv around the core's decision.
#include "posix/rasteriser_environment.h"

#include <cstdlib>
#include <string>
#include <thread>

namespace purunimo {
namespace {

// Fills in the processor count and whether the variable already exists, then exports the count
// RasteriserThreads decides on, if any; the returned flag is what TakeBackRasteriserThreads needs
// as setHere.
constexpr const char* kThreads = "LP_NUM_THREADS";

}  // namespace

bool SetRasteriserThreads(RasteriserLoad load) {
  load.processors = int(std::thread::hardware_concurrency());
  load.userSetThreads = std::getenv(kThreads) != nullptr;
  const std::optional<int> threads = RasteriserThreads(load);
  // No count or a failed setenv gives false.
  return threads && setenv(kThreads, std::to_string(*threads).c_str(), 0) == 0;
}

void TakeBackRasteriserThreads(bool setHere, const char* glRenderer) {
  if (setHere && glRenderer && DriverOfRenderer(glRenderer) == GlDriver::Hardware) {
    unsetenv(kThreads);
  }
}

}  // namespace purunimo
