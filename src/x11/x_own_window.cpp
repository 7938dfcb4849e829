// SPDX-License-Identifier: MIT
// The hack's own window and its full-screen form: the visual, the place, the properties
// that window managers and pagers read, and the monitors from XRandR or Xinerama.
#include "x11/x_own_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "settings/setting_facts.h"
#include "x11/monitor_choice.h"

namespace purunimo {
namespace {

// Packs the tone's colour as 0xRRGGBB: r 0x12, g 0x34, b 0x56 give 0x123456. A tone without a
// background of its own falls back to kNoToneWindowColour.
unsigned long WindowBackground(int16_t tone) {
  const ToneRgb c = ToneBackground(tone).value_or(kNoToneWindowColour);
  return (static_cast<unsigned long>(c.r) << 16) | (c.g << 8) | c.b;
}

std::vector<ScreenRect> RandrMonitors(Display* display, Window root) {
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  // Monitors came with RandR 1.5.
  if (!XRRQueryExtension(display, &eventBase, &errorBase) ||
      !XRRQueryVersion(display, &major, &minor) || major * 100 + minor < 105) {
    // Version 1.4 counts as 104 and ends here, 1.5 as 105 and goes on. The empty list leaves the
    // choice to Xinerama's.
    return {};
  }
  int count = 0;
  XRRMonitorInfo* monitors = XRRGetMonitors(display, root, True, &count);
  std::vector<ScreenRect> rects;
  for (int i = 0; i < count; ++i) {
    const XRRMonitorInfo& m = monitors[i];
    // Right and bottom lie one past the last pixel: a monitor 1920 wide at x 1920 spans 1920 to
    // 3840.
    rects.push_back({m.x, m.y, m.x + m.width, m.y + m.height});
  }
  if (monitors) XRRFreeMonitors(monitors);
  return rects;
}

std::vector<ScreenRect> XineramaMonitors(Display* display) {
  int eventBase = 0, errorBase = 0;
  // The extension can be present while Xinerama is switched off, so both are asked.
  if (!XineramaQueryExtension(display, &eventBase, &errorBase) || !XineramaIsActive(display)) {
    return {};
  }
  int count = 0;
  XineramaScreenInfo* screens = XineramaQueryScreens(display, &count);
  std::vector<ScreenRect> rects;
  for (int i = 0; i < count; ++i) {
    const XineramaScreenInfo& s = screens[i];
    rects.push_back({s.x_org, s.y_org, s.x_org + s.width, s.y_org + s.height});
  }
  if (screens) XFree(screens);
  return rects;
}

// WM_NAME, WM_ICON_NAME, WM_CLASS, WM_CLIENT_MACHINE, WM_NORMAL_HINTS, WM_HINTS and
// _NET_WM_PID, as the daemon's hacks set them on their own windows.
void SetWindowProperties(Display* display, Window window, const ScreenRect& rect, bool placed,
                         bool fixedSize) {
  // Interned first: the round trip would otherwise split the properties in two batches.
  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
  XSizeHints* size = XAllocSizeHints();
  XWMHints* hints = XAllocWMHints();
  XClassHint* classHint = XAllocClassHint();
  char name[] = "Purunimo";
  char* names[] = {name};
  XTextProperty title = {};
  // The Xlib allocators may return null. If one of them or the title fails, these hints are
  // skipped as a whole and the window still gets its process id.
  if (size && hints && classHint && XStringListToTextProperty(names, 1, &title)) {
    // The US flags tell the window manager that the user chose the place, so it should keep it;
    // PSize alone leaves the placing to the manager.
    size->flags = placed ? USPosition | USSize : PSize;
    size->x = rect.left;
    size->y = rect.top;
    size->width = rect.Width();
    size->height = rect.Height();
    if (fixedSize) {
      size->flags |= PMinSize | PMaxSize;
      // Equal minimum and maximum sizes ask the manager not to offer resizing.
      size->min_width = size->max_width = rect.Width();
      size->min_height = size->max_height = rect.Height();
    }
    hints->flags = InputHint | StateHint;
    hints->input = True;
    hints->initial_state = NormalState;
    char resName[] = "purunimo", resClass[] = "Purunimo";
    classHint->res_name = resName;
    classHint->res_class = resClass;
    XSetWMProperties(display, window, &title, &title, nullptr, 0, size, hints, classHint);
    XFree(title.value);
  }
  if (size) XFree(size);
  if (hints) XFree(hints);
  if (classHint) XFree(classHint);
  // Format 32 means an array of C longs to Xlib, even where a long has 64 bits; passing the
  // address of an int would make it read too far.
  const long pid = getpid();
  XChangeProperty(display, window, pidAtom, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
}

// The window's rectangle on the screen: the geometry's size at its place (a minus sign
// measures from the right or bottom edge), or every monitor for the full screen.
ScreenRect OwnRect(Display* display, const HackOptions& options, XTarget& target) {
  const int screen = DefaultScreen(display);
  const ScreenRect whole{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
  if (options.target == HackTarget::FullScreen) {
    // Both lists are fetched, since the choice compares their lengths; the whole screen stands in
    // when both are empty. The viewports are set for the full screen alone.
    const auto randr = RandrMonitors(display, RootWindow(display, screen));
    const auto xinerama = XineramaMonitors(display);
    MonitorLayout layout = LayOutMonitors(ChooseMonitors(randr, xinerama), whole);
    target.viewports = std::move(layout.viewports);
    return layout.window;
  }
  ScreenRect rect{0, 0, options.width, options.height};
  if (const auto& place = options.place) {
    // On a screen 1920 wide, a window of 640 placed 10 from the right gets left 1920 - 640 - 10 =
    // 1270 and right 1910.
    rect.left = place->fromRight ? whole.right - options.width - place->x : place->x;
    rect.top = place->fromBottom ? whole.bottom - options.height - place->y : place->y;
    rect.right = rect.left + options.width;
    rect.bottom = rect.top + options.height;
  }
  return rect;
}

// One clear bit serves as both shape and mask, and a clear mask bit draws nothing. The pixmap can
// go at once because the cursor does not depend on it afterwards.
Cursor BlankCursor(Display* display, Window window) {
  char nothing = 0;
  const Pixmap pixmap = XCreateBitmapFromData(display, window, &nothing, 1, 1);
  XColor black = {};
  const Cursor cursor = XCreatePixmapCursor(display, pixmap, pixmap, &black, &black, 0, 0);
  XFreePixmap(display, pixmap);
  return cursor;
}

// Another client (a menu, a screen locker's leftover) may hold a grab for a moment.
void GrabInput(Display* display, Window window, Cursor cursor) {
  // Each grab is retried on its own and not asked for again once held. The sleep comes before
  // every attempt but the first, so the waits add up to at most 49 x 20 = 980 ms.
  bool keyboard = false, pointer = false;
  for (int attempt = 0; attempt < 50 && !(keyboard && pointer); ++attempt) {
    if (attempt) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    keyboard = keyboard || XGrabKeyboard(display, window, True, GrabModeAsync, GrabModeAsync,
                                         CurrentTime) == GrabSuccess;
    pointer = pointer || XGrabPointer(display, window, True, ButtonPressMask, GrabModeAsync,
                                      GrabModeAsync, None, cursor, CurrentTime) == GrabSuccess;
  }
  // Without the keyboard grab, the focus is what can still bring key presses here: no window
  // manager gives it to an override-redirect window.
  if (!keyboard) XSetInputFocus(display, window, RevertToParent, CurrentTime);
}

}  // namespace

bool MakeOwnWindow(Display* display, const HackOptions& options, XTarget& target,
                   std::string* error) {
  const int screen = DefaultScreen(display);
  // GLX_RGBA and GLX_DOUBLEBUFFER stand alone, the sizes are pairs giving minimums, and None ends
  // the list.
  int attributes[] = {
      GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 8,   GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE,
      8,        GLX_DEPTH_SIZE,   16,           None};
  target.visual.reset(glXChooseVisual(display, screen, attributes));
  if (!target.visual) {
    *error = "no GLX visual: the display offers no double-buffered RGB visual with a depth buffer";
    return false;
  }
  const bool fullScreen = options.target == HackTarget::FullScreen;
  const ScreenRect rect = OwnRect(display, options, target);
  const Window root = RootWindow(display, screen);
  XSetWindowAttributes set = {};
  // The chosen visual may differ from the root's. Colormap and border pixel are then needed, as
  // inheriting them would fail with BadMatch.
  set.colormap = XCreateColormap(display, root, target.visual->visual, AllocNone);
  set.background_pixel = WindowBackground(options.settings.ColorTone);
  set.border_pixel = 0;
  // Selected at creation, so the MapNotify that HackHost waits for before drawing cannot be
  // missed. Clicks are requested only where they end the hack.
  set.event_mask = StructureNotifyMask | KeyPressMask | VisibilityChangeMask |
                   (fullScreen ? ButtonPressMask : 0);
  // Full screen it covers everything with no window manager's frame, as screen lockers do.
  set.override_redirect = fullScreen;
  target.window = XCreateWindow(
      display, root, rect.left, rect.top, rect.Width(), rect.Height(), 0, target.visual->depth,
      InputOutput, target.visual->visual,
      CWColormap | CWBackPixel | CWBorderPixel | CWEventMask | CWOverrideRedirect, &set);
  target.own = true;
  target.fullScreen = fullScreen;
  target.width = rect.Width();
  target.height = rect.Height();
  // Set before mapping, because window managers read these properties when the window is mapped.
  SetWindowProperties(display, target.window, rect, options.place.has_value() || fullScreen,
                      fullScreen);
  // With this protocol the close box sends a ClientMessage, which HackHost compares with the kept
  // atom, instead of the manager cutting the connection.
  target.deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, target.window, &target.deleteWindow, 1);
  if (!fullScreen) {
    XMapWindow(display, target.window);
    return true;
  }
  const Cursor blank = BlankCursor(display, target.window);
  XDefineCursor(display, target.window, blank);
  XMapRaised(display, target.window);
  // A grab on a window that is not yet viewable is refused, so the server must have handled the
  // mapping first.
  XSync(display, False);
  GrabInput(display, target.window, blank);
  // This gives up the id only; the server keeps the cursor while the window or the grab uses it.
  XFreeCursor(display, blank);
  return true;
}

}  // namespace purunimo
