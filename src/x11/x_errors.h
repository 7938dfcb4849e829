// X errors caught instead of printed: a window destroyed under the hack makes its drawing
// calls fail, and that is an ordinary way for it to end.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace purunimo {

// Installs the handlers: errors are kept for TakeXError; a lost display ends the process
// with status 1 and one line.
void TrapXErrors();

// The first error since the last call, as text ("" when none).
std::string TakeXError(Display* display);

// The window's attributes, or false when it does not exist (a round trip; the error this
// gives is not kept).
bool WindowAttributes(Display* display, Window window, XWindowAttributes* attributes);
bool WindowExists(Display* display, Window window);

}  // namespace purunimo
