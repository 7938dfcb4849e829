// SPDX-License-Identifier: MIT
// The software rasteriser's thread count for the outputs' pixels and the pace, set in the
// environment before EGL is initialised, where llvmpipe reads it.
#pragma once

#include "options/hack_options.h"
#include "wayland/wayland_display.h"

namespace purunimo {

// Before the EGL display is initialised: the count for every output's pixels at once (one
// frame draws them all), unless the user has set one.
void PlanRasteriserThreads(WaylandDisplay& display, const HackOptions& options);

// With the context current: a hardware driver never read the count, so it leaves the
// environment again, as the program found it.
void SettleRasteriserThreads();

}  // namespace purunimo
