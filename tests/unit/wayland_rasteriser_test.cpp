// SPDX-License-Identifier: MIT
// The load the Wayland program plans its rasteriser threads for: every output's mode side by
// side, paced by the slower of --delay and the fastest output's refresh.
#include "wayland/wayland_rasteriser.h"

#include <gtest/gtest.h>

#include <vector>

namespace purunimo {
namespace {

OutputState Mode(int width, int height, int refreshMillihertz) {
  OutputState state;
  state.modeWidth = width;
  state.modeHeight = height;
  state.refreshMillihertz = refreshMillihertz;
  return state;
}

TEST(WaylandRasteriser, OutputsSideBySideAtTheFastestRefreshOrTheDelay) {
  struct Case {
    const char* name;
    std::vector<OutputState> outputs;
    int64_t delay;
    int width, height;
    int64_t frame;
  };
  const Case cases[] = {
      {"none yet", {}, 16667, 0, 0, 16667},
      {"one at 60 Hz, --delay 0", {Mode(1024, 768, 60000)}, 0, 1024, 768, 16666},
      {"a longer delay holds", {Mode(1024, 768, 60000)}, 100000, 1024, 768, 100000},
      {"two: widths added, the taller's height, the faster refresh",
       {Mode(1280, 720, 60000), Mode(1024, 768, 144000)},
       0,
       2304,
       768,
       6944},
      {"a refresh not said", {Mode(1920, 1080, 0)}, 0, 1920, 1080, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RasteriserLoad load = OutputsLoad(c.outputs, c.delay);
    EXPECT_EQ(load.width, c.width);
    EXPECT_EQ(load.height, c.height);
    EXPECT_EQ(load.frameMicroseconds, c.frame);
  }
}

}  // namespace
}  // namespace purunimo
