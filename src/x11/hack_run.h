// SPDX-License-Identifier: MIT
// The hack's frame loop on its window: X events and the end signals at the message points,
// the picture fitted to the window's size, and the frames of the shared drawing code.
#pragma once

#include <X11/Xlib.h>

#include "options/hack_options.h"
#include "x11/x_target.h"

namespace purunimo {

// Runs until a signal, the window's end, or (own window) Escape, q or the close box.
// Returns the exit status. `threadsSetHere`: the rasteriser's thread count was put into the
// environment for this run (PlanRasteriserThreads).
int RunHack(Display* display, XTarget& target, const HackOptions& options, bool threadsSetHere);

}  // namespace purunimo
