// SPDX-License-Identifier: MIT
// Sleeping between frames without missing the hack's input: the wait ends early when an
// X event arrives (or a signal interrupts it).
#pragma once

#include <X11/Xlib.h>

#include <chrono>

namespace purunimo {

void WaitForXEvents(Display* display, std::chrono::microseconds bound);

}  // namespace purunimo
