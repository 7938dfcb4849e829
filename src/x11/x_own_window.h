// SPDX-License-Identifier: MIT
// The hack's own windows: one at the size and place the command line gives, or one over
// every monitor with the pointer hidden and the keyboard and buttons its own.
#pragma once

#include <X11/Xlib.h>

#include <string>

#include "options/hack_options.h"
#include "x11/x_target.h"

namespace purunimo {

// Makes and maps the window (options.target OwnWindow or FullScreen) with the usual window
// properties; full screen it also takes the keyboard and the pointer, so that any key or
// button reaches it. On failure returns false and says why.
bool MakeOwnWindow(Display* display, const HackOptions& options, XTarget& target,
                   std::string* error);

}  // namespace purunimo
