// SPDX-License-Identifier: MIT
// The --fps figures of the Linux front ends: the frames shown in the last second and the
// last frame's triangles for the corner, and the whole run's summary line. Time spent
// stopped (between a SIGSTOP and its SIGCONT) counts for neither; the host passes how many
// continues it has seen so far, as the posix part counts them.
#pragma once

#include <array>
#include <chrono>
#include <string>

namespace purunimo {

class FpsMeter {
 public:
  using Clock = std::chrono::steady_clock;

  explicit FpsMeter(Clock::time_point start) : start_(start), windowStart_(start), last_(start) {}

  // A frame shown at `now` with this many triangles. True when the corner's figures are new:
  // at the first frame, and then once a second.
  bool Frame(Clock::time_point now, long long triangles, int continuations);

  // The corner's lines: "FPS: 59.9" (over the last second; 0.0 in the first) and
  // "Triangles: 2020".
  std::array<std::string, 2> Lines() const;

  // "N frames in S s: F frames per second, T triangles in the last frame", over the run.
  std::string Summary(Clock::time_point now, int continuations) const;

 private:
  // The time since the last frame, when a continue came since: no frame could use it.
  Clock::duration Stopped(Clock::time_point now, int continuations) const {
    return continuations != continuations_ ? now - last_ : Clock::duration::zero();
  }

  Clock::time_point start_, windowStart_, last_;
  Clock::duration stopped_{};
  int continuations_ = 0;
  long long frames_ = 0, windowFrames_ = 0, triangles_ = 0;
  double shownRate_ = 0.0;
  bool painted_ = false;
};

}  // namespace purunimo
