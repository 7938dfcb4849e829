// SPDX-License-Identifier: MIT
// Choosing the window and its visual; the hack's own windows are made in x_own_window.cpp.
#include "x11/x_target.h"

#include <cstdio>
#include <cstdlib>

#include "x11/x_errors.h"
#include "x11/x_own_window.h"

namespace purunimo {
namespace {

// An unsigned long of 64 bits needs at most 16 digits, the prefix and the end mark, 19 characters
// in all, so 32 are enough.
std::string Hex(unsigned long id) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%lx", id);
  return text;
}

// A given window: its size and its own visual, which must support GL.
bool Adopt(Display* display, Window window, XTarget& target, std::string* error) {
  XWindowAttributes attributes;
  if (!WindowAttributes(display, window, &attributes)) {
    *error = IsPixmap(display, window) ? Hex(window) + " is a pixmap, not a window"
                                       : "there is no window " + Hex(window) + " on the display";
    return false;
  }
  // Such a window takes events but has no pixels, so it is refused before its visual is looked up.
  if (attributes.c_class == InputOnly) {
    *error = "the window " + Hex(window) + " is InputOnly: nothing can be drawn into it";
    return false;
  }
  XVisualInfo pattern = {};
  // The visual of an existing window cannot be changed, so the GL context has to use this one; the
  // lookup by id gets its full description.
  pattern.visualid = XVisualIDFromVisual(attributes.visual);
  int count = 0;
  target.visual.reset(XGetVisualInfo(display, VisualIDMask, &pattern, &count));
  int useGl = 0;
  // glXGetConfig returns 0 on success, so any other result counts as no OpenGL. The null check
  // must come first, because the visual is passed on to the call.
  if (!target.visual || glXGetConfig(display, target.visual.get(), GLX_USE_GL, &useGl) != 0 ||
      !useGl) {
    *error = "no GLX visual: the visual " + Hex(pattern.visualid) + " of window " + Hex(window) +
             " does not support OpenGL";
    return false;
  }
  int doubleBuffer = 0;
  // If this query fails, doubleBuffer stays 0 and the frames end with glFinish instead of a swap.
  glXGetConfig(display, target.visual.get(), GLX_DOUBLEBUFFER, &doubleBuffer);
  target.doubleBuffered = doubleBuffer != 0;
  // Set only after every check has passed. The own flag stays false, so RunHack does not destroy
  // the window and its keys do not end the hack.
  target.window = window;
  target.width = attributes.width;
  target.height = attributes.height;
  // Its size as it changes and its end; other clients keep their own event masks.
  XSelectInput(display, window, StructureNotifyMask);
  return true;
}

}  // namespace

Window RootTargetWindow(Display* display) {
  const char* named = std::getenv("XSCREENSAVER_WINDOW");
  return named && *named ? ParseWindowId(named) : RootWindow(display, DefaultScreen(display));
}

XTarget OpenTarget(Display* display, const HackOptions& options, std::string* error) {
  XTarget target;
  bool ok = false;
  switch (options.target) {
    case HackTarget::WindowId:
      ok = Adopt(display, options.windowId, target, error);
      break;
    case HackTarget::Root: {
      // The daemon names the window it made for the hack; without it, the root window.
      const Window window = RootTargetWindow(display);
      if (window == 0) {
        *error = std::string("XSCREENSAVER_WINDOW holds no window id: \"") +
                 std::getenv("XSCREENSAVER_WINDOW") + "\"";
        return XTarget{};
      }
      ok = Adopt(display, window, target, error);
      break;
    }
    case HackTarget::OwnWindow:
    case HackTarget::FullScreen:
      ok = MakeOwnWindow(display, options, target, error);
      break;
  }
  if (!ok) target.window = 0;
  return target;
}

}  // namespace purunimo
