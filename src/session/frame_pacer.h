// SPDX-License-Identifier: MIT
// The pace of a host that draws as often as it is let (the Linux hack): the next frame
// starts no earlier than a delay after the previous one started. The host asks how long
// to wait, sleeps that long (waking for its input), and says when a frame starts; the
// clock is the caller's, so a test can drive it.
#pragma once

#include <chrono>

namespace purunimo {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  using Duration = std::chrono::microseconds;

  // A delay of 0 never waits.
  explicit FramePacer(Duration delay) : delay_(delay) {}

  // How long from now until the next frame may start: zero when it may start at once (the
  // first frame, or a frame whose previous one took longer than the delay).
  Duration Remaining(Clock::time_point now) const {
    if (!started_) return Duration::zero();
    const auto left = std::chrono::duration_cast<Duration>(lastStart_ + delay_ - now);
    return left > Duration::zero() ? left : Duration::zero();
  }

  // A frame starts now. The delay runs from here, not from when it was due: a late wake-up
  // never lets the next frame in early to catch up.
  void Started(Clock::time_point now) {
    lastStart_ = now;
    started_ = true;
  }

  // Pauses (a window nobody sees) end with a frame at once.
  void Reset() { started_ = false; }

 private:
  Duration delay_;
  Clock::time_point lastStart_{};
  bool started_ = false;
};

}  // namespace purunimo
