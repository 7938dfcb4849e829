// SPDX-License-Identifier: MIT
// purunimo: the saver as a hack for the X screen saver daemon. It draws the same frames as
// the Windows saver into the daemon's window (--root), a given window (--window-id), a
// window of its own, or one window over every monitor (--fullscreen) for other idle daemons.
#include <X11/Xlib.h>

#include <cstdio>
#include <string>
#include <variant>

#include "options/hack_options.h"
#include "settings/user_settings_file.h"
#include "posix/end_signals.h"
#include "posix/standard_streams.h"
#include "x11/hack_run.h"
#include "x11/x_errors.h"
#include "x11/x_rasteriser.h"
#include "x11/x_target.h"

namespace {

using namespace purunimo;

int RunHackProgram(int argc, char** argv) {
  // First: the daemon may end the hack at any moment, while it reads a settings file too.
  CatchEndSignals();
  const ParsedOptions parsed = ParseHackOptions(argc, argv, UserSettingsFileFromEnvironment());
  if (EndSignalled()) return 0;
  if (const auto status = EndAfterOptions(parsed, "purunimo", HackUsage())) return *status;
  const HackOptions& options = std::get<HackOptions>(parsed);
  SetEndDeadline(kEndDeadlineSeconds,
                 "purunimo: no answer from the display since the end signal; ended without it");

  const char* displayName = options.display.empty() ? nullptr : options.display.c_str();
  Display* display = XOpenDisplay(displayName);
  if (!display) {
    std::fprintf(stderr, "purunimo: cannot open the display %s\n",
                 Quoted(XDisplayName(displayName)).c_str());
    return 1;
  }
  TrapXErrors();
  // Before OpenTarget's first GLX call.
  const bool threadsSetHere = PlanRasteriserThreads(display, options);
  std::string error;
  XTarget target = OpenTarget(display, options, &error);
  int status = 1;
  if (target.window) {
    status = RunHack(display, target, options, threadsSetHere);
  } else {
    std::fprintf(stderr, "purunimo: %s\n", error.c_str());
  }
  target.visual.reset();
  for (const std::string& line : RepeatedXErrors(display)) {
    std::fprintf(stderr, "purunimo: %s\n", line.c_str());
  }
  XCloseDisplay(display);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (!OpenStandardStreams("purunimo", BrokenPipes::FailTheWrite)) return 1;
  const int status = RunHackProgram(argc, argv);
  ClearEndDeadline();
  return CloseStandardStreams("purunimo", status);
}
