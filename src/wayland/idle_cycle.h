// SPDX-License-Identifier: MIT
// The idle mode's course: it waits for the user's idle time, shows the saver when the idle
// monitor says the time is reached, hides it at the user's return or the saver's own end
// (a key, a button) and waits again, until an end signal ends it with 0, or the compositor
// or the idle monitor goes and it ends with 1.
#pragma once

namespace purunimo {

enum class IdlePhase { kWaiting, kShowing, kOver };

enum class IdleEvent {
  kIdle,        // the idle monitor: the seat has been idle for the time asked
  kActive,      // the idle monitor: the user is back
  kSaverEnded,  // the saver ended by itself: a key, a pointer button, a closed window
  kEndSignal,   // SIGTERM, SIGINT or SIGHUP
  kLost,        // the compositor or the idle monitor went away
};

class IdleCycle {
 public:
  IdlePhase Phase() const { return phase_; }
  // Once over: 0 after an end signal, 1 after a loss.
  int Status() const { return status_; }
  IdlePhase On(IdleEvent event);

 private:
  IdlePhase phase_ = IdlePhase::kWaiting;
  int status_ = 0;
};

}  // namespace purunimo
