// SPDX-License-Identifier: MIT
// Flags set from the signal handlers; nothing else runs there, but for the deadline's alarm
// and its one line.
#include "posix/end_signals.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace purunimo {
namespace {

volatile std::sig_atomic_t ended = 0;
volatile std::sig_atomic_t continued = 0;
volatile std::sig_atomic_t deadlineSeconds = 0;
char deadlineLine[256];
std::size_t deadlineLength = 0;

void OnEndSignal(int signal) {
  // The first signal starts the deadline; another does not put it off.
  if (!ended && deadlineSeconds > 0) alarm(unsigned(deadlineSeconds));
  ended = signal;
}
void OnContinue(int) { continued = continued + 1; }

void OnDeadline(int) {
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, deadlineLine, deadlineLength);
  _exit(1);
}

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

void SetEndDeadline(int seconds, std::string_view line) {
  deadlineSeconds = 0;
  deadlineLength = std::min(line.size(), sizeof deadlineLine - 1);
  std::memcpy(deadlineLine, line.data(), deadlineLength);
  deadlineLine[deadlineLength++] = '\n';
  struct sigaction action = {};
  action.sa_handler = OnDeadline;
  sigemptyset(&action.sa_mask);
  sigaction(SIGALRM, &action, nullptr);
  deadlineSeconds = seconds;
  if (ended && seconds > 0) alarm(unsigned(seconds));
}

void ClearEndDeadline() {
  deadlineSeconds = 0;
  alarm(0);
}

bool EndSignalled() { return ended != 0; }

int EndSignal() { return ended; }

int Continuations() { return continued; }

}  // namespace purunimo
