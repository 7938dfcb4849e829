// SPDX-License-Identifier: MIT
// Between frames, for a host that sleeps until its next frame's time (the Linux programs):
// its input handled, then waits until the pacer lets the frame start. No wait is longer than
// kLongestWait, so that an end signal whose arrival falls just before a wait (and so does not
// interrupt it) is seen within one.
#pragma once

#include <algorithm>
#include <chrono>

#include "session/frame_pacer.h"

namespace purunimo {

inline constexpr std::chrono::microseconds kLongestWait{50000};

// Whether a frame could be shown now: ready, once the pacer lets it; busy, not yet (the
// compositor has asked for no frame), with the pace kept; unseen, nobody could see it, and
// the pace starts afresh, so that the frame comes at once when it can be seen again.
enum class FrameReadiness { kReady, kBusy, kUnseen };

// W provides Handle() (what has arrived; false when the saver is to end), Readiness() and
// Wait(duration) (sleeps that long at most, waking for input). True when the frame starts
// now, which the pacer is told; false when the saver is to end.
template <class W>
bool WaitForFrameTime(FramePacer& pacer, W& waiter) {
  for (;;) {
    if (!waiter.Handle()) return false;
    auto wait = kLongestWait;
    const FrameReadiness readiness = waiter.Readiness();
    if (readiness == FrameReadiness::kUnseen) pacer.Reset();
    if (readiness == FrameReadiness::kReady) {
      wait = pacer.Remaining(FramePacer::Clock::now());
      if (wait <= FramePacer::Duration::zero()) break;
    }
    waiter.Wait(std::min(wait, kLongestWait));
  }
  pacer.Started(FramePacer::Clock::now());
  return true;
}

}  // namespace purunimo
