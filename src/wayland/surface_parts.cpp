// SPDX-License-Identifier: MIT
// Surface units to buffer pixels, and a spanning window's parts.
#include "wayland/surface_parts.h"

#include <algorithm>
#include <cstdlib>

namespace purunimo {

// Rounds the magnitude and puts the sign back, so that halves go away from zero on both sides: 5
// at scale 180 is 900, plus 60 is 960, over 120 gives 8 (from 7.5), and -5 gives -8. The product
// is taken in 64 bits, since length times scale can pass an int.
int ScaledLength(int length, uint32_t scale) {
  const int64_t scaled = int64_t(std::abs(length)) * scale;
  const int64_t rounded = (scaled + kWholeScale / 2) / kWholeScale;
  return int(length < 0 ? -rounded : rounded);
}

LogicalRect OutputArea(const OutputState& state) {
  if (state.logicalWidth > 0 && state.logicalHeight > 0) {
    return {state.logicalX, state.logicalY, state.logicalWidth, state.logicalHeight};
  }
  // The scale is a divisor below, so zero or less counts as 1.
  const int scale = state.scale > 0 ? state.scale : 1;
  // WL_OUTPUT_TRANSFORM_90, 270 and their flipped kinds (odd values) turn the mode.
  const bool turned = state.transform % 2 == 1;
  // A 3840x2160 mode with transform 1 and scale 2 gives 1080x1920.
  const int width = turned ? state.modeHeight : state.modeWidth;
  const int height = turned ? state.modeWidth : state.modeHeight;
  return {state.x, state.y, width / scale, height / scale};
}

void WindowParts(int width, int height, std::size_t own, std::span<const LogicalRect> outputs,
                 std::vector<WindowPart>& parts) {
  parts.clear();
  int left = 0, top = 0, right = 0, bottom = 0, count = 0;
  for (const LogicalRect& r : outputs) {
    if (r.Empty()) continue;
    // The first output that is not empty sets the box, so the initial zeros never stretch it: a
    // layout starting at x 1920 keeps left at 1920.
    left = count ? std::min(left, r.x) : r.x;
    top = count ? std::min(top, r.y) : r.y;
    right = count ? std::max(right, r.x + r.width) : r.x + r.width;
    bottom = count ? std::max(bottom, r.y + r.height) : r.y + r.height;
    ++count;
  }
  const bool ownSize =
      own < outputs.size() && outputs[own].width == width && outputs[own].height == height;
  // With 1920x1080 outputs at x 0 and 1920 the box is 3840x1080: a window of that size is split,
  // one of 1920x1080 stays whole. The own-size test also keeps mirrored outputs, whose box equals
  // each of them, at one part.
  if (count < 2 || ownSize || width != right - left || height != bottom - top) {
    parts.push_back({own, {0, 0, width, height}});
    return;
  }
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const LogicalRect& r = outputs[i];
    // The index stays that of the given span even when empty outputs are skipped. Subtracting left
    // and top makes the places relative to the window, also for layouts that start at negative
    // coordinates.
    if (!r.Empty()) parts.push_back({i, {r.x - left, r.y - top, r.width, r.height}});
  }
}

// Rounds the edges and subtracts, instead of rounding the width. At scale 180, parts 5 wide at x 0
// and 5 span 0 to 8 and 8 to 15; rounding each width would give 8 + 8, one pixel more than the 15
// of the whole.
Viewport PartViewport(const LogicalRect& area, uint32_t scale, int bufferHeight) {
  const int x0 = ScaledLength(area.x, scale), x1 = ScaledLength(area.x + area.width, scale);
  const int top = ScaledLength(area.y, scale), bottom = ScaledLength(area.y + area.height, scale);
  return {x0, bufferHeight - bottom, x1 - x0, bottom - top};
}

}  // namespace purunimo
