// SPDX-License-Identifier: MIT
// A flag set from the signal handler; nothing else runs there. The X hack has its own:
// front ends share no files, and the core builds for Windows, which has no sigaction.
#include "wayland/end_signals.h"

#include <csignal>
#include <initializer_list>

namespace purunimo {
namespace {

volatile std::sig_atomic_t ended = 0;

void OnEndSignal(int) { ended = 1; }

}  // namespace

void CatchEndSignals() {
  struct sigaction action = {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool EndSignalled() { return ended != 0; }

}  // namespace purunimo
