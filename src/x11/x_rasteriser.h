// SPDX-License-Identifier: MIT
// The software rasteriser's thread count for the hack's drawable and pace, set in the
// environment before the display's GL is set up, where llvmpipe reads it.
#pragma once

#include <X11/Xlib.h>

#include "options/hack_options.h"

namespace purunimo {

// Before the first GLX call on the display (which creates llvmpipe's screen and reads
// LP_NUM_THREADS there): sets the count for the drawable the options will draw into,
// unless the user has set one. True when it was set here, to be taken back where the driver
// turns out not to read it (TakeBackRasteriserThreads).
bool PlanRasteriserThreads(Display* display, const HackOptions& options);

}  // namespace purunimo
