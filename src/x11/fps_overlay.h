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
  explicit FpsOverlay(Display* display);
  ~FpsOverlay();
  FpsOverlay(const FpsOverlay&) = delete;
  FpsOverlay& operator=(const FpsOverlay&) = delete;

  // One frame finished with this many triangles; draws the text into a width x height
  // drawable and leaves the GL state as it found it.
  void Frame(long long triangles, int width, int height);

  // "N frames in S s: F frames per second" for the whole run.
  std::string Summary() const;

 private:
  using Clock = std::chrono::steady_clock;
  Display* display_;
  XFontStruct* font_ = nullptr;
  GLuint lists_ = 0;
  Clock::time_point start_ = Clock::now(), windowStart_ = start_;
  long long frames_ = 0, windowFrames_ = 0;
  double shownRate_ = 0.0;
  long long triangles_ = 0;
};

}  // namespace purunimo
