// SPDX-License-Identifier: MIT
// --fps: frames per second and triangles per frame in the bottom left corner, as the
// daemon's hacks show them, drawn after the frame and before the swap.
#pragma once

#include <GL/gl.h>
#include <X11/Xlib.h>

#include <chrono>
#include <string>

namespace purunimo {

class FpsOverlay {
 public:
  FpsOverlay(Display* display, Window window);
  ~FpsOverlay();
  FpsOverlay(const FpsOverlay&) = delete;
  FpsOverlay& operator=(const FpsOverlay&) = delete;

  // One frame finished with this many triangles; draws the figures into a width x height
  // drawable and leaves the GL state as it found it.
  void Frame(long long triangles, int width, int height);

  // "N frames in S s: F frames per second" for the whole run.
  std::string Summary() const;

 private:
  void Paint(long long triangles);

  using Clock = std::chrono::steady_clock;
  Display* display_;
  Window window_;
  XFontStruct* font_ = nullptr;
  GLuint texture_ = 0;
  int textWidth_ = 0, textHeight_ = 0;  // the texture's used part
  int textureSize_[2] = {256, 64};
  Clock::time_point start_ = Clock::now(), windowStart_ = start_, lastFrame_ = start_;
  Clock::duration stopped_{};  // time spent stopped (SIGSTOP), which no frame could use
  int continuations_ = 0;
  long long frames_ = 0, windowFrames_ = 0;
  double shownRate_ = 0.0;
  long long triangles_ = 0;
};

}  // namespace purunimo
