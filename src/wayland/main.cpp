// SPDX-License-Identifier: MIT
// purunimo-wayland: the saver on a Wayland compositor, over every output until a key or a
// pointer button ends it; what an idle manager (swayidle) starts when the seat is idle, or,
// with --idle, its own idle manager where the desktop has none (GNOME).
#include <cstdio>
#include <memory>
#include <string>
#include <variant>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "options/hack_options.h"
#include "posix/end_signals.h"
#include "posix/standard_streams.h"
#include "settings/user_settings_file.h"
#include "wayland/egl_context.h"
#include "wayland/idle_mode.h"
#include "wayland/wayland_display.h"
#include "wayland/wayland_host.h"
#include "wayland/wayland_rasteriser.h"

namespace {

// Mesa's vertex stage takes a buffer the size of the frame's shaded vertices and frees it
// at every draw. In this program it ends at the top of the heap, so glibc handed it back
// to the kernel after each frame and faulted it in again at the next: thousands of page
// faults a second, a sixth of the frame's processor time. A saver's working set is
// steady, so the heap keeps its free top instead.
void KeepTheHeapsFreeTop() {
#if defined(__GLIBC__)
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}

using namespace purunimo;

int RunWaylandProgram(int argc, char** argv) {
  KeepTheHeapsFreeTop();
  // First: the idle manager's resume may end it at any moment, while it reads settings too.
  CatchEndSignals();
  const ParsedOptions parsed = ParseWaylandOptions(argc, argv, UserSettingsFileFromEnvironment());
  if (EndSignalled()) return 0;
  if (const auto status = EndAfterOptions(parsed, "purunimo-wayland", WaylandUsage())) {
    return *status;
  }
  const HackOptions& options = std::get<HackOptions>(parsed);
  SetEndDeadline(kEndDeadlineSeconds,
                 "purunimo-wayland: no answer from the compositor since the end signal; ended "
                 "without it");

  std::string error;
  auto display = WaylandDisplay::Connect(&error);
  if (!display) {
    if (EndSignalled()) return 0;
    std::fprintf(stderr, "purunimo-wayland: %s\n", error.c_str());
    return 1;
  }
  const WaylandGlobals& globals = display->Globals();
  if (!globals.compositor) {
    std::fputs("purunimo-wayland: the compositor offers no wl_compositor\n", stderr);
    return 1;
  }
  if (!globals.shm) {
    std::fputs("purunimo-wayland: the compositor offers no wl_shm\n", stderr);
    return 1;
  }
  if (!globals.layerShell && !globals.wmBase) {
    std::fputs("purunimo-wayland: the compositor offers neither a layer shell nor xdg-shell\n",
               stderr);
    return 1;
  }
  std::unique_ptr<IdleWatch> idle;
  if (options.idleSeconds > 0) {
    idle = IdleWatch::Open(*display, options.idleSeconds, &error);
    if (!idle) {
      std::fprintf(stderr, "purunimo-wayland: %s\n", error.c_str());
      return 1;
    }
  }
  if (!globals.layerShell) {
    std::fputs(
        "purunimo-wayland: no layer shell here: a fullscreen xdg-shell window on each "
        "output instead\n",
        stderr);
  }
  PlanRasteriserThreads(*display, options);
  EglContext egl(display->Display());
  if (!egl.Alive()) {
    std::fprintf(stderr, "purunimo-wayland: %s\n", egl.Error().c_str());
    return 1;
  }
  return idle ? RunIdleMode(*display, egl, options, *idle)
              : RunWaylandSaver(*display, egl, options);
}

}  // namespace

int main(int argc, char** argv) {
  if (!OpenStandardStreams("purunimo-wayland", BrokenPipes::FailTheWrite)) return 1;
  const int status = RunWaylandProgram(argc, argv);
  ClearEndDeadline();
  return CloseStandardStreams("purunimo-wayland", status);
}
