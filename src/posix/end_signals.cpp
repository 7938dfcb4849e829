// SPDX-License-Identifier: MIT
// Flags set from the signal handlers; nothing else runs there.
#include "posix/end_signals.h"

namespace purunimo {
namespace {

volatile std::sig_atomic_t ended = 0;
volatile std::sig_atomic_t continued = 0;

void OnEndSignal(int signal) { ended = signal; }
void OnContinue(int) { continued = continued + 1; }

}  // namespace

void CatchEndSignals(void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  for (int signal : kEndSignals) sigaction(signal, &action, nullptr);
}

void CatchEndSignals() {
  CatchEndSignals(OnEndSignal);
  struct sigaction action = {};
  action.sa_handler = OnContinue;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGCONT, &action, nullptr);
}

bool EndSignalled() { return ended != 0; }

int EndSignal() { return ended; }

int Continuations() { return continued; }

}  // namespace purunimo
