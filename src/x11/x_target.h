// SPDX-License-Identifier: MIT
// The window the hack draws into, and the GL visual it draws with: the daemon's window
// (--root), a given one (--window-id) with that window's own visual, or a window of its own.
#pragma once

#include <GL/glx.h>
#include <X11/Xlib.h>

#include <memory>
#include <string>
#include <vector>

#include "options/hack_options.h"
#include "session/projection.h"

namespace purunimo {

struct VisualInfoDeleter {
  void operator()(XVisualInfo* info) const { XFree(info); }
};

struct XTarget {
  Window window = 0;
  bool own = false;         // made by the hack: it destroys it and handles its keys and close box
  bool fullScreen = false;  // its own, over every monitor: any key or button ends it
  std::unique_ptr<XVisualInfo, VisualInfoDeleter> visual;
  bool doubleBuffered = true;
  int width = 0, height = 0;
  Atom deleteWindow = 0;            // WM_DELETE_WINDOW of its own window
  std::vector<Viewport> viewports;  // full screen over several monitors: one each
};

// The window --root draws into: the one the daemon names in XSCREENSAVER_WINDOW, else the
// root window; 0 when the variable holds no window id.
Window RootTargetWindow(Display* display);

// Finds or makes the window; on failure returns a target without a window and says why.
XTarget OpenTarget(Display* display, const HackOptions& options, std::string* error);

}  // namespace purunimo
