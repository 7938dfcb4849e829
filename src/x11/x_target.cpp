// Choosing the window and its visual, and making the hack's own window.
#include "x11/x_target.h"

#include <cstdio>
#include <cstdlib>

#include "settings/setting_facts.h"
#include "x11/x_errors.h"

namespace purunimo {
namespace {

// An unsigned long of 64 bits needs at most 16 digits, the prefix and the end mark, 19 characters
// in all, so 32 are enough.
std::string Hex(unsigned long id) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%lx", id);
  return text;
}

// Red goes to bits 16 to 23, green to 8 to 15 and blue to 0 to 7; the cast widens red before its
// shift.
unsigned long WindowBackground(int16_t tone) {
  const ToneRgb c = ToneBackground(tone).value_or(kNoToneWindowColour);
  return (static_cast<unsigned long>(c.r) << 16) | (c.g << 8) | c.b;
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

bool MakeOwnWindow(Display* display, const HackOptions& options, XTarget& target,
                   std::string* error) {
  const int screen = DefaultScreen(display);
  int attributes[] = {
      GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 8,   GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE,
      8,        GLX_DEPTH_SIZE,   16,           None};
  // The target takes ownership of the visual, and its deleter releases it with XFree.
  target.visual.reset(glXChooseVisual(display, screen, attributes));
  if (!target.visual) {
    *error = "no GLX visual: the display offers no double-buffered RGB visual with a depth buffer";
    return false;
  }
  const Window root = RootWindow(display, screen);
  XSetWindowAttributes set = {};
  // A colormap made for the chosen visual, together with the border pixel below, keeps
  // XCreateWindow from failing when that visual is not the root's.
  set.colormap = XCreateColormap(display, root, target.visual->visual, AllocNone);
  set.background_pixel = WindowBackground(options.settings.ColorTone);
  set.border_pixel = 0;
  // Size changes and the window's end come with the first mask, Escape and q with the second.
  set.event_mask = StructureNotifyMask | KeyPressMask;
  target.window = XCreateWindow(display, root, 0, 0, options.width, options.height, 0,
                                target.visual->depth, InputOutput, target.visual->visual,
                                CWColormap | CWBackPixel | CWBorderPixel | CWEventMask, &set);
  target.own = true;
  target.width = options.width;
  target.height = options.height;
  XStoreName(display, target.window, "Purunimo");
  // The casts only satisfy the struct's char pointers; XSetClassHint reads the strings and does
  // not change them.
  XClassHint hint = {const_cast<char*>("purunimo"), const_cast<char*>("Purunimo")};
  XSetClassHint(display, target.window, &hint);
  target.deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  // Asks the window manager to send a ClientMessage for the close box, which lets the frame loop
  // end normally.
  XSetWMProtocols(display, target.window, &target.deleteWindow, 1);
  XMapWindow(display, target.window);
  return true;
}

}  // namespace

XTarget OpenTarget(Display* display, const HackOptions& options, std::string* error) {
  XTarget target;
  bool ok = false;
  switch (options.target) {
    case HackTarget::WindowId:
      ok = Adopt(display, options.windowId, target, error);
      break;
    case HackTarget::Root: {
      // The daemon names the window it made for the hack; without it, the root window.
      Window window = RootWindow(display, DefaultScreen(display));
      // A variable that is unset or empty leaves the root window chosen above.
      if (const char* named = std::getenv("XSCREENSAVER_WINDOW"); named && *named) {
        window = ParseWindowId(named);
        // Zero is no usable id, so text that gives it is reported instead of falling back to the
        // root window.
        if (window == 0) {
          *error = std::string("XSCREENSAVER_WINDOW holds no window id: \"") + named + "\"";
          return XTarget{};
        }
      }
      ok = Adopt(display, window, target, error);
      break;
    }
    case HackTarget::OwnWindow:
      ok = MakeOwnWindow(display, options, target, error);
      break;
  }
  // A failed attempt may have filled in the visual already; the window is what the caller tests,
  // so it is cleared here.
  if (!ok) target.window = 0;
  return target;
}

}  // namespace purunimo
