// SPDX-License-Identifier: MIT
// Events that do not change the phase are expected: the idle monitor also sees the key that
// ended the saver, and says the user is back after the saver has gone.
#include "wayland/idle_cycle.h"

namespace purunimo {

IdlePhase IdleCycle::On(IdleEvent event) {
  if (phase_ == IdlePhase::kOver) return phase_;
  switch (event) {
    case IdleEvent::kIdle:
      phase_ = IdlePhase::kShowing;
      break;
    case IdleEvent::kActive:
    case IdleEvent::kSaverEnded:
      phase_ = IdlePhase::kWaiting;
      break;
    case IdleEvent::kEndSignal:
      phase_ = IdlePhase::kOver;
      status_ = 0;
      break;
    case IdleEvent::kLost:
      phase_ = IdlePhase::kOver;
      status_ = 1;
      break;
  }
  return phase_;
}

}  // namespace purunimo
