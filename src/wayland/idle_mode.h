// SPDX-License-Identifier: MIT
// --idle: the program waits for the user's idle time itself, where no idle manager can
// start it (GNOME), shows the saver, hides it when the user is back and waits again.
#pragma once

#include "options/hack_options.h"
#include "wayland/egl_context.h"
#include "wayland/idle_watch.h"
#include "wayland/wayland_display.h"

namespace purunimo {

// Until an end signal (status 0), or until the compositor or the idle monitor goes (1).
int RunIdleMode(WaylandDisplay& display, EglContext& egl, const HackOptions& options,
                IdleWatch& watch);

}  // namespace purunimo
