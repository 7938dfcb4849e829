// SPDX-License-Identifier: MIT
// The dialog's gradient rows, strip tiling and zoom rectangles.
#include "dialog_model/backdrop.h"

#include <algorithm>
#include <cmath>

#include "dialog_model/value_text.h"
#include "surface/trig.h"

namespace purunimo {
namespace {

constexpr int32_t kLargestPanel = 1 << 16;

uint8_t GradientLevel(int32_t y, double k) {
  // The core's own sine, so the 32-bit, 64-bit and native builds paint the same rows.
  // A zero height makes y / k undefined at row 0; that row is dark like every edge row.
  std::optional<int16_t> level = RoundHalfEvenToInt16(std::fabs(Sine(y / k)) * kGradientPeak);
  return static_cast<uint8_t>(level.value_or(0));
}

}  // namespace

std::vector<GradientRow> GradientRows(float innerHeight) {
  std::vector<GradientRow> rows;
  std::optional<int16_t> last = RoundHalfEvenToInt16(innerHeight);
  if (!last) return rows;
  const double k = double{innerHeight} / kGradientHalfWave;
  rows.reserve(std::max<int32_t>(*last + 1, 0));
  for (int32_t y = 0; y <= *last; ++y) {
    uint8_t b = GradientLevel(y, k);
    rows.push_back({y, {b, b, static_cast<uint8_t>(b + kGradientBlueLift)}});
  }
  return rows;
}

std::vector<TilePosition> TilePositions(int32_t panelWidth, int32_t panelHeight, int32_t stripWidth,
                                        int32_t stripHeight) {
  std::vector<TilePosition> tiles;
  if (stripWidth <= 0 || stripHeight <= 0) return tiles;
  panelWidth = std::min(panelWidth, kLargestPanel);
  panelHeight = std::min(panelHeight, kLargestPanel);
  for (int32_t x = 0;; x += stripWidth) {
    for (int32_t y = 0;; y += stripHeight) {
      tiles.push_back({x, y});
      if (y > panelHeight) break;
    }
    if (x > panelWidth) break;
  }
  return tiles;
}

ZoomOrigin ZoomOriginFromCursor(std::optional<CursorPosition> cursor) {
  if (!cursor) return {};
  auto to16 = [](int32_t v) {
    return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX));
  };
  return {to16(cursor->x), to16(cursor->y)};
}

ZoomPath ZoomOpenPath(ZoomOrigin origin, const ScreenRect& window) {
  return {{origin.x, origin.y, origin.x, origin.y}, window};
}

ZoomPath ZoomClosePath(ZoomOrigin origin, const ScreenRect& window) {
  ZoomPath open = ZoomOpenPath(origin, window);
  return {open.to, open.from};
}

}  // namespace purunimo
