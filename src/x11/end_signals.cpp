// SPDX-License-Identifier: MIT
// A flag set from the signal handler; nothing else runs there.
#include "x11/end_signals.h"

#include <csignal>
#include <initializer_list>

namespace purunimo {
namespace {

volatile std::sig_atomic_t ended = 0;
volatile std::sig_atomic_t continued = 0;

void OnEndSignal(int) { ended = 1; }
void OnContinue(int) { continued = continued + 1; }

}  // namespace

void CatchEndSignals() {
  struct sigaction action = {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
  action.sa_handler = OnContinue;
  action.sa_flags = SA_RESTART;
  sigaction(SIGCONT, &action, nullptr);
}

bool EndSignalled() { return ended != 0; }

int Continuations() { return continued; }

}  // namespace purunimo
