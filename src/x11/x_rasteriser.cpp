// SPDX-License-Identifier: MIT
// The drawable's size before it is adopted or made, and the variable set and taken back.
#include "x11/x_rasteriser.h"

#include "posix/rasteriser_environment.h"
#include "x11/x_errors.h"
#include "x11/x_target.h"

namespace purunimo {
namespace {

// The size OpenTarget will find; 0 x 0 where the window cannot be read (it then fails).
void PlannedSize(Display* display, const HackOptions& options, int* width, int* height) {
  const int screen = DefaultScreen(display);
  *width = *height = 0;
  Window window = 0;
  switch (options.target) {
    case HackTarget::OwnWindow:
      *width = options.width;
      *height = options.height;
      return;
    case HackTarget::FullScreen:
      *width = DisplayWidth(display, screen);
      *height = DisplayHeight(display, screen);
      return;
    case HackTarget::WindowId:
      window = options.windowId;
      break;
    case HackTarget::Root:
      window = RootTargetWindow(display);
      break;
  }
  XWindowAttributes attributes;
  if (window != 0 && WindowAttributes(display, window, &attributes)) {
    *width = attributes.width;
    *height = attributes.height;
  }
}

}  // namespace

bool PlanRasteriserThreads(Display* display, const HackOptions& options) {
  RasteriserLoad load;
  PlannedSize(display, options, &load.width, &load.height);
  load.frameMicroseconds = options.delayMicroseconds;
  return SetRasteriserThreads(load);
}

}  // namespace purunimo
