// SPDX-License-Identifier: MIT
// The software rasteriser's thread count for the outputs the program is about to cover,
// set before the EGL display is initialised, when Mesa reads it.
#pragma once

#include "options/hack_options.h"
#include "wayland/wayland_display.h"

namespace purunimo {

void PlanRasteriserThreads(WaylandDisplay& display, const HackOptions& options);

}  // namespace purunimo
