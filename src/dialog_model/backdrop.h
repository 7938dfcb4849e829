// SPDX-License-Identifier: MIT
// Arithmetic of the dialog's painted backdrop and its zoom animation: the rows of the
// half-sine gradient, where the strip's tiles go, and the rectangles of both zooms.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "common/screen_rect.h"
#include "dialog_model/dialog_layout.h"

namespace purunimo {

// The divisor that stretches half a sine wave over the backdrop; deliberately not pi.
inline constexpr double kGradientHalfWave = 3.142;
inline constexpr int kGradientPeak = 220;
inline constexpr int kGradientBlueLift = 30;

struct GradientRow {
  int32_t y = 0;
  Rgb colour;
  friend bool operator==(const GradientRow&, const GradientRow&) = default;
};

// One horizontal line per row y = 0 .. round(innerHeight), each drawn across the whole
// backdrop width. A height that is NaN, negative or beyond 16 bits yields no rows.
std::vector<GradientRow> GradientRows(float innerHeight);

struct TilePosition {
  int32_t x = 0, y = 0;
  friend bool operator==(const TilePosition&, const TilePosition&) = default;
};

// Top-left corners of the strip copies over a panel, column by column. A column ends
// with its first row below the panel's height and the tiling with its first column
// beyond the panel's width; both of those are still copied (and clipped away).
// A strip without area gives no tiles; panel sizes are taken as at most 65536.
std::vector<TilePosition> TilePositions(int32_t panelWidth, int32_t panelHeight, int32_t stripWidth,
                                        int32_t stripHeight);

// The screen point the opening zoom grows from and the closing zoom shrinks to.
struct ZoomOrigin {
  int16_t x = 0, y = 0;
  friend bool operator==(const ZoomOrigin&, const ZoomOrigin&) = default;
};

struct CursorPosition {
  int32_t x = 0, y = 0;
};

// The origin saved from the pointer position, or the screen's top-left corner when the
// position could not be read. Coordinates beyond 16 bits are held at the nearest limit.
ZoomOrigin ZoomOriginFromCursor(std::optional<CursorPosition> cursor);

struct ZoomPath {
  ScreenRect from, to;
  friend bool operator==(const ZoomPath&, const ZoomPath&) = default;
};

// From the empty rectangle at the origin to the window's screen rectangle, and back.
ZoomPath ZoomOpenPath(ZoomOrigin origin, const ScreenRect& window);
ZoomPath ZoomClosePath(ZoomOrigin origin, const ScreenRect& window);

}  // namespace purunimo
