// SPDX-License-Identifier: MIT
// What the compositor's sizes mean for the saver's pictures: a surface's buffer at the real
// pixels of its scale, whole or fractional, and the outputs' parts of a window that the
// compositor spreads over several of them, each part a picture of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "session/projection.h"
#include "wayland/wayland_globals.h"

namespace purunimo {

// Scales in 120ths, as wp_fractional_scale_v1 tells them: a whole scale s is 120 s.
inline constexpr uint32_t kWholeScale = 120;

// A length in surface units taken to buffer pixels at scale/120, rounded half away from
// zero as that protocol has toplevels' sizes rounded.
int ScaledLength(int length, uint32_t scale);

// A rectangle in surface units of the compositor's logical space (origin top left).
struct LogicalRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
  bool operator==(const LogicalRect&) const = default;
};

// Where an output lies in that space: as xdg-output tells it, else wl_output's position and
// its mode at its whole scale, turned with the output.
LogicalRect OutputArea(const OutputState& state);

// One output's part of a window, in the window's surface units (origin top left).
struct WindowPart {
  std::size_t output = 0;  // its index in the outputs given
  LogicalRect area;
  bool operator==(const WindowPart&) const = default;
};

// The parts of a fullscreen window of width x height asked for on output `own`: the whole
// window for that output, unless the window has the size of the box around every output
// and not its own output's size (a kiosk compositor spreads it over the whole layout):
// then each output's place in that box. Into `parts`, kept storage.
void WindowParts(int width, int height, std::size_t own, std::span<const LogicalRect> outputs,
                 std::vector<WindowPart>& parts);

// A part as a viewport of a buffer at scale/120 that is bufferHeight pixels high, in GL's
// window coordinates (origin bottom left). Its edges are rounded as the buffer's are, so
// parts side by side meet without a gap.
Viewport PartViewport(const LogicalRect& area, uint32_t scale, int bufferHeight);

}  // namespace purunimo
