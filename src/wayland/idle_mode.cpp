// SPDX-License-Identifier: MIT
// Between showings the program only waits: on the compositor's connection, on the idle
// monitor's, and for the end signals, which interrupt the wait.
#include "wayland/idle_mode.h"

#include <chrono>
#include <cstdio>

#include "posix/end_signals.h"
#include "wayland/idle_cycle.h"
#include "wayland/wayland_host.h"

namespace purunimo {
namespace {

// A signal that comes just before a wait is seen at the latest after this.
constexpr std::chrono::seconds kLongestWait{1};

}  // namespace

int RunIdleMode(WaylandDisplay& display, EglContext& egl, const HackOptions& options,
                IdleWatch& watch) {
  IdleCycle cycle;
  bool monitorLost = false;
  // What has come since, told to the cycle; its phase then.
  const auto follow = [&] {
    if (!watch.Dispatch()) monitorLost = true;
    if (monitorLost || display.Broken()) cycle.On(IdleEvent::kLost);
    if (EndSignalled()) cycle.On(IdleEvent::kEndSignal);
    while (const auto event = watch.Next()) cycle.On(*event);
    return cycle.Phase();
  };
  display.WakeAlsoFor(watch.Fd());
  for (IdlePhase phase = follow(); phase != IdlePhase::kOver; phase = follow()) {
    if (phase == IdlePhase::kWaiting) {
      display.Dispatch(kLongestWait);
      continue;
    }
    watch.Showing();
    // A key seen since the last showing was not meant for this one: the monitor may have
    // told of the key that ended the last one before the key itself came.
    display.ForgetInput();
    // The saver's own line for a compositor that went; a signal ends the run with 0.
    const int status =
        RunWaylandSaver(display, egl, options, [&] { return follow() == IdlePhase::kShowing; });
    if (status != 0) return status;
    if (cycle.Phase() == IdlePhase::kShowing) cycle.On(IdleEvent::kSaverEnded);
  }
  if (display.Broken()) {
    std::fputs("purunimo-wayland: the compositor closed the connection\n", stderr);
  } else if (monitorLost) {
    std::fputs("purunimo-wayland: the idle monitor went away\n", stderr);
  }
  return cycle.Status();
}

}  // namespace purunimo
