// SPDX-License-Identifier: MIT
// The software rasteriser's thread count for the outputs the program is about to cover,
// set before the EGL display is initialised, when Mesa reads it.
#pragma once

#include <cstdint>
#include <span>

#include "options/hack_options.h"
#include "session/rasteriser_threads.h"
#include "wayland/wayland_display.h"
#include "wayland/wayland_globals.h"

namespace purunimo {

// Every output drawn at its mode's size, paced by --delay and by the fastest output's
// refresh: frame callbacks pace the program there, whatever --delay says.
RasteriserLoad OutputsLoad(std::span<const OutputState> outputs, int64_t delayMicroseconds);

void PlanRasteriserThreads(WaylandDisplay& display, const HackOptions& options);

}  // namespace purunimo
