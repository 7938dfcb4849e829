// SPDX-License-Identifier: MIT
// Monitor rectangles to the saver window and its per-monitor GL viewports.
#include <gtest/gtest.h>

#include <vector>

#include "session/monitor_layout.h"

namespace purunimo {

// Internal linkage but in the types' own namespace, so that gtest's messages find them.
static std::ostream& operator<<(std::ostream& out, const Viewport& v) {
  return out << "{" << v.x << ", " << v.y << ", " << v.width << ", " << v.height << "}";
}

static std::ostream& operator<<(std::ostream& out, const ScreenRect& r) {
  // The brackets show a half-open range: right and bottom lie one past the last pixel, so a width
  // is right - left, as 3200 - 1920 = 1280.
  return out << "[" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

constexpr ScreenRect kPrimary{0, 0, 1920, 1080};

// The window is the bounding box of the monitors. A viewport's x is the monitor's left minus the
// window's left, and its y is the window's bottom minus the monitor's bottom, since GL counts rows
// upwards. With three in a row the primary gets x = 0 - (-1920) = 1920 and y = 1300 - 1080 = 220.
TEST(MonitorLayout, WindowCoversEveryMonitorAndEachGetsItsViewport) {
  struct Case {
    const char* name;
    std::vector<ScreenRect> monitors;
    ScreenRect window;
    std::vector<Viewport> viewports;
  };
  // Viewports are expected in the order the monitors are given, not sorted by position.
  const Case cases[] = {
      {"one monitor", {kPrimary}, kPrimary, {{0, 0, 1920, 1080}}},
      {"smaller one to the right, tops aligned",
       {kPrimary, {1920, 0, 3200, 1024}},
       {0, 0, 3200, 1080},
       {{0, 0, 1920, 1080}, {1920, 56, 1280, 1024}}},
      {"left of and above the primary, negative origin",
       {kPrimary, {-1280, -200, 0, 824}},
       {-1280, -200, 1920, 1080},
       {{1280, 0, 1920, 1080}, {0, 256, 1280, 1024}}},
      {"stacked above: GL rows count from the bottom",
       {kPrimary, {0, -1080, 1920, 0}},
       {0, -1080, 1920, 1080},
       {{0, 0, 1920, 1080}, {0, 1080, 1920, 1080}}},
      {"portrait monitor on the left, taller than the primary",
       {{0, 0, 2560, 1440}, {-1080, -240, 0, 1680}},
       {-1080, -240, 2560, 1680},
       {{1080, 240, 2560, 1440}, {0, 0, 1080, 1920}}},
      {"three in a row, primary in the middle",
       {kPrimary, {-1920, 0, 0, 1080}, {1920, 100, 3520, 1300}},
       {-1920, 0, 3520, 1300},
       {{1920, 220, 1920, 1080}, {0, 220, 1920, 1080}, {3840, 0, 1600, 1200}}},
      {"a primary away from the origin",
       {{100, 50, 900, 650}},
       {100, 50, 900, 650},
       {{0, 0, 800, 600}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case here has a monitor with area, so the 1x1 fallback must not show up in any result.
    const MonitorLayout layout = LayOutMonitors(c.monitors, {0, 0, 1, 1});
    EXPECT_EQ(layout.window, c.window);
    EXPECT_EQ(layout.viewports, c.viewports);
  }
}

TEST(MonitorLayout, MonitorsWithoutAreaAreLeftOut) {
  struct Case {
    const char* name;
    std::vector<ScreenRect> monitors;
    ScreenRect window;
    std::vector<Viewport> viewports;
  };
  // One side without length is enough to drop a monitor: {5, 5, 5, 900} is 895 high but 0 wide.
  // Were the empty one at -5000 counted, it would stretch the window and shift the real monitor's
  // viewport.
  const Case cases[] = {
      {"no monitor: the primary screen stands in", {}, {0, 0, 1024, 768}, {{0, 0, 1024, 768}}},
      {"only empty and inverted ones",
       {{5, 5, 5, 900}, {0, 0, -10, -10}},
       {0, 0, 1024, 768},
       {{0, 0, 1024, 768}}},
      {"an empty one beside a real one",
       {{-5000, -5000, -5000, -4000}, kPrimary},
       kPrimary,
       {{0, 0, 1920, 1080}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fallback differs in size from kPrimary, so the last case also shows that one real
    // monitor keeps it out.
    const MonitorLayout layout = LayOutMonitors(c.monitors, {0, 0, 1024, 768});
    EXPECT_EQ(layout.window, c.window);
    EXPECT_EQ(layout.viewports, c.viewports);
  }
}

}  // namespace
}  // namespace purunimo
