// SPDX-License-Identifier: MIT
// The saver session's host on Wayland: one surface on every output, one GL context, one
// frame computed and sent to every surface, paced by frame callbacks and --delay.
#pragma once

#include <functional>

#include "options/hack_options.h"
#include "wayland/egl_context.h"
#include "wayland/wayland_display.h"

namespace purunimo {

// Runs until a key, a pointer button, an end signal, a closed window or, where `shown` is
// given, until it says false (the idle mode's user is back); the exit status.
int RunWaylandSaver(WaylandDisplay& display, EglContext& egl, const HackOptions& options,
                    const std::function<bool()>& shown = {});

}  // namespace purunimo
