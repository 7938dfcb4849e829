// SPDX-License-Identifier: MIT
// Buffers at the real pixels of a whole or fractional scale, the outputs' places, and the
// parts of a window spread over several outputs, each a picture of its own.
#include <gtest/gtest.h>

#include <vector>

#include "wayland/surface_parts.h"

namespace purunimo {
namespace {

// The scale counts 120ths, so 130 is about 1.083 and a length of 1 stays 1 pixel. The negative
// length must mirror the positive one: adding a half and rounding down would turn -5.5 into -5,
// not -6.
TEST(WaylandSurfaceParts, LengthsRoundHalfAwayFromZero) {
  struct Case {
    int length;
    uint32_t scale;
    int pixels;
  } cases[] = {
      {1280, 120, 1280}, {1280, 240, 2560},   {1280, 180, 1920},  // 1, 2, 1.5
      {683, 180, 1025},                                           // 1024.5 away from zero
      {1366, 150, 1708},                                          // 1.25: 1707.5
      {1, 130, 1},       {5, 132, 6},         {-5, 132, -6},      // 5.5 and -5.5
      {0, 180, 0},       {32768, 120, 32768},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScaledLength(c.length, c.scale), c.pixels) << c.length << " at " << c.scale;
  }
}

// Leaves the logical fields at their defaults, so an area made from this state has to come from
// the mode, scale and transform.
OutputState Output(int x, int y, int width, int height, int scale, int transform = 0) {
  OutputState state;
  state.x = x;
  state.y = y;
  state.modeWidth = width;
  state.modeHeight = height;
  state.scale = scale;
  state.transform = transform;
  return state;
}

// Without a logical size the mode is divided by the scale, and a quarter turn swaps the sides:
// 1024x768 at scale 2 is 512x384, and 384x512 with transform 7. A scale of 0 has to count as 1.
TEST(WaylandSurfaceParts, AnOutputsAreaIsXdgOutputsElseItsModeAtItsScale) {
  // The mode at scale 2 would give 960x540 at x 0, so the expected area can only come from the
  // logical fields set below.
  OutputState told = Output(0, 0, 1920, 1080, 2);
  told.logicalX = 1280;
  told.logicalWidth = 1280;
  told.logicalHeight = 720;  // at 1.5, which wl_output's whole scale cannot say
  struct Case {
    const char* what;
    OutputState state;
    LogicalRect area;
  } cases[] = {
      {"xdg-output's", told, {1280, 0, 1280, 720}},
      {"the mode at scale 2", Output(1280, 0, 1024, 768, 2), {1280, 0, 512, 384}},
      {"turned a quarter", Output(0, 10, 1024, 768, 1, 1), {0, 10, 768, 1024}},
      {"flipped and turned three quarters", Output(0, 0, 1024, 768, 2, 7), {0, 0, 384, 512}},
      {"no scale told", Output(0, 0, 800, 600, 0), {0, 0, 800, 600}},
  };
  for (const Case& c : cases) EXPECT_EQ(OutputArea(c.state), c.area) << c.what;
}

// A window is cut up only if it has the size of the box around all outputs; otherwise it stays one
// part, given to its own output. An output with an empty area gets no part but keeps its place in
// the list, hence index 2 in the uneven case.
TEST(WaylandSurfaceParts, AWindowOverTheWholeLayoutIsCutIntoItsOutputs) {
  const std::vector<LogicalRect> sideBySide = {{0, 0, 1280, 720}, {1280, 0, 1280, 720}};
  // 1024x768 at scale 2 right of a 1280x720 at 1, lower than it; an output not yet known.
  const std::vector<LogicalRect> uneven = {{0, 0, 1280, 720}, {}, {1280, 0, 512, 384}};
  // The box runs from (-100, -720) to (1180, 768), which is 1280x1488. Parts count from its
  // corner, so the output at (0, 0) lands at (100, 720).
  const std::vector<LogicalRect> stacked = {{-100, -720, 1280, 720}, {0, 0, 1024, 768}};
  const std::vector<LogicalRect> mirrored = {{0, 0, 1280, 720}, {0, 0, 1280, 720}};
  struct Case {
    const char* what;
    int width, height;
    // Index into outputs of the one the window is on.
    std::size_t own;
    std::vector<LogicalRect> outputs;
    std::vector<WindowPart> parts;
  } cases[] = {
      {"its own output's size", 1280, 720, 1, sideBySide, {{1, {0, 0, 1280, 720}}}},
      {"the layout's",
       2560,
       720,
       1,
       sideBySide,
       {{0, {0, 0, 1280, 720}}, {1, {1280, 0, 1280, 720}}}},
      {"the layout's, outputs of their own sizes",
       1792,
       720,
       0,
       uneven,
       {{0, {0, 0, 1280, 720}}, {2, {1280, 0, 512, 384}}}},
      {"the layout's, above and left",
       1280,
       1488,
       1,
       stacked,
       {{0, {0, 0, 1280, 720}}, {1, {100, 720, 1024, 768}}}},
      {"mirrored outputs: the layout is one output",
       1280,
       720,
       0,
       mirrored,
       {{0, {0, 0, 1280, 720}}}},
      {"a size of the compositor's own", 1000, 700, 0, sideBySide, {{0, {0, 0, 1000, 700}}}},
      {"one output", 1280, 720, 0, {{0, 0, 1280, 720}}, {{0, {0, 0, 1280, 720}}}},
  };
  // Shared by all cases, so WindowParts has to replace what the case before left in it.
  std::vector<WindowPart> parts;
  for (const Case& c : cases) {
    WindowParts(c.width, c.height, c.own, c.outputs, parts);
    EXPECT_EQ(parts, c.parts) << c.what;
  }
}

// The viewport's y counts from the buffer's bottom: an area ending at row 384 of 720 starts at 720
// - 384 = 336. At 1.25 the right part runs from 854 to 1708 (1366 gives 1707.5), so no column is
// missed or covered twice.
TEST(WaylandSurfaceParts, PartsBecomeViewportsThatMeet) {
  struct Case {
    const char* what;
    LogicalRect area;
    uint32_t scale;
    int bufferHeight;
    Viewport viewport;
  } cases[] = {
      {"the whole surface", {0, 0, 1280, 720}, 120, 720, {0, 0, 1280, 720}},
      {"the right half", {1280, 0, 1280, 720}, 120, 720, {1280, 0, 1280, 720}},
      {"the top of a taller window, GL's way up", {0, 0, 512, 384}, 120, 720, {0, 336, 512, 384}},
      {"at scale 2", {100, 720, 1024, 768}, 240, 2976, {200, 0, 2048, 1536}},
      // 1.25: the edge at 683 is 853.75, rounded to 854 for both neighbours.
      {"left of an edge at 1.25", {0, 0, 683, 100}, 150, 125, {0, 0, 854, 125}},
      {"right of it", {683, 0, 683, 100}, 150, 125, {854, 0, 854, 125}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PartViewport(c.area, c.scale, c.bufferHeight), c.viewport) << c.what;
  }
}

}  // namespace
}  // namespace purunimo
