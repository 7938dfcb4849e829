// SPDX-License-Identifier: MIT
// The saver session's host on Wayland: one surface on every output, one GL context, one
// frame computed and sent to every surface, paced by frame callbacks and --delay.
#pragma once

#include "options/hack_options.h"
#include "wayland/egl_context.h"
#include "wayland/wayland_display.h"

namespace purunimo {

// Runs until a key, a pointer button, an end signal or a closed window; the exit status.
int RunWaylandSaver(WaylandDisplay& display, EglContext& egl, const HackOptions& options);

}  // namespace purunimo
