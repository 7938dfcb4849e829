// SPDX-License-Identifier: MIT
// The drawable's size before it is adopted or made, and the variable set and taken back.
#include "x11/x_rasteriser.h"

#include <GL/gl.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "session/rasteriser_threads.h"
#include "x11/x_errors.h"
#include "x11/x_target.h"

namespace purunimo {
namespace {

constexpr const char* kThreads = "LP_NUM_THREADS";
bool setHere = false;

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

void PlanRasteriserThreads(Display* display, const HackOptions& options) {
  RasteriserLoad load;
  PlannedSize(display, options, &load.width, &load.height);
  load.frameMicroseconds = options.delayMicroseconds;
  load.processors = int(std::thread::hardware_concurrency());
  load.userSetThreads = std::getenv(kThreads) != nullptr;
  if (const std::optional<int> threads = RasteriserThreads(load)) {
    setHere = setenv(kThreads, std::to_string(*threads).c_str(), 0) == 0;
  }
}

void SettleRasteriserThreads() {
  if (!setHere) return;
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (renderer && DriverOfRenderer(renderer) == GlDriver::Hardware) unsetenv(kThreads);
  setHere = false;
}

}  // namespace purunimo
