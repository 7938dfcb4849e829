// SPDX-License-Identifier: MIT
// X errors caught instead of printed: a window destroyed under the hack makes its drawing
// calls fail, and that is an ordinary way for it to end. Each kind of error (code and
// request) is told once; its repeats are counted and told once more at the end.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace purunimo {

// Installs the handlers: errors are kept for TakeXError; a lost display ends the process
// with status 1 and one line.
void TrapXErrors();

struct XErrorNews {
  bool any = false;  // an error came since the last call
  std::string text;  // the first of a kind not told before, as text; "" for repeats only
};
XErrorNews TakeXError(Display* display);

// One line for each kind of error that came more than once: its text and how often.
std::vector<std::string> RepeatedXErrors(Display* display);

// Drops what came so far: the errors of a window destroyed under the hack are its end.
void ForgetXErrors();

// How many errors came so far (for a caller that asks whether its own request failed).
unsigned long XErrorCount();

// The window's attributes, or false when it does not exist (a round trip; the error this
// gives is not kept).
bool WindowAttributes(Display* display, Window window, XWindowAttributes* attributes);
bool WindowExists(Display* display, Window window);

// Whether the id names a pixmap (a drawable that is no window), asked without keeping the
// error.
bool IsPixmap(Display* display, Drawable drawable);

}  // namespace purunimo
