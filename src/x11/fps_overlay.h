// SPDX-License-Identifier: MIT
// --fps: frames per second and triangles per frame in the bottom left corner, as the
// daemon's hacks show them, drawn after the frame and before the swap.
#pragma once

#include <GL/gl.h>
#include <X11/Xlib.h>

#include <array>
#include <string>

#include "session/fps_meter.h"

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

  // The whole run's summary line (FpsMeter's).
  std::string Summary() const;

 private:
  void Paint(const std::array<std::string, 2>& lines);

  FpsMeter meter_{FpsMeter::Clock::now()};
  Display* display_;
  Window window_;
  XFontStruct* font_ = nullptr;
  GLuint texture_ = 0;
  int textWidth_ = 0, textHeight_ = 0;  // the texture's used part
  int textureSize_[2] = {256, 64};
};

}  // namespace purunimo
