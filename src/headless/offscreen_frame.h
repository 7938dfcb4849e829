// SPDX-License-Identifier: MIT
// One frame of the saver drawn into memory with offscreen Mesa, through the same drawing
// layer as the hack: fixed GL state, projection for the picture's size, DrawFrame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "headless/rgb_image.h"
#include "settings/settings.h"

namespace purunimo {

class OffscreenFrames {
 public:
  // settings as read (LumpSize in hundredths). Fails, saying why, without a GL context.
  static std::unique_ptr<OffscreenFrames> Create(const Settings& settings, int width, int height,
                                                 std::string* error);
  ~OffscreenFrames();

  // The session's clock, as it is for the first picture.
  void StartAt(int32_t T);
  // The frame at the clock's time.
  RgbImage Render();
  // The clock one speed step on, as the saver's loop steps it, and that frame.
  RgbImage RenderNext();

  struct State;

 private:
  explicit OffscreenFrames(std::unique_ptr<State> state);
  RgbImage Picture() const;
  std::unique_ptr<State> state_;
};

}  // namespace purunimo
