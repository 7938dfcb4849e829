// SPDX-License-Identifier: MIT
// The figures' arithmetic and texts.
#include "session/fps_meter.h"

#include <cstdio>

namespace purunimo {

bool FpsMeter::Frame(Clock::time_point now, long long triangles, int continuations) {
  // Taken before continuations_ and last_ are overwritten, because Stopped compares against both.
  const Clock::duration stopped = Stopped(now, continuations);
  continuations_ = continuations;
  stopped_ += stopped;
  // When a continue is seen 5 s after the last frame, the window's start moves 5 s too, so the
  // elapsed seconds stay as they were at that frame.
  windowStart_ += stopped;
  last_ = now;
  ++frames_;
  ++windowFrames_;
  triangles_ = triangles;
  const double seconds = std::chrono::duration<double>(now - windowStart_).count();
  // After the first frame the divisor below is thus at least 1.0: 60 frames in 1.002 s show as
  // 59.9.
  if (painted_ && seconds < 1.0) return false;
  // The first frame starts the first second: the start-up before it is no frame's time.
  shownRate_ = painted_ ? double(windowFrames_) / seconds : 0.0;
  windowFrames_ = 0;
  windowStart_ = now;
  painted_ = true;
  return true;
}

std::array<std::string, 2> FpsMeter::Lines() const {
  char rate[64], triangles[64];
  std::snprintf(rate, sizeof rate, "FPS: %.1f", shownRate_);
  std::snprintf(triangles, sizeof triangles, "Triangles: %lld", triangles_);
  return {rate, triangles};
}

std::string FpsMeter::Summary(Clock::time_point now, int continuations) const {
  // A stop since the last frame is not in stopped_ yet, so it is taken off here without changing
  // the meter.
  const auto running = now - start_ - stopped_ - Stopped(now, continuations);
  const double seconds = std::chrono::duration<double>(running).count();
  char text[256];
  std::snprintf(text, sizeof text,
                "%lld frames in %.1f s: %.1f frames per second, %lld triangles in the last frame",
                frames_, seconds, seconds > 0 ? double(frames_) / seconds : 0.0, triangles_);
  return text;
}

}  // namespace purunimo
