// SPDX-License-Identifier: MIT
// Pictures written as PNG files: a still, or an animated PNG whose frames all have the
// first frame's size.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "headless/rgb_image.h"

namespace purunimo {

// False, saying why, when the file cannot be written.
bool WritePng(const std::filesystem::path& file, const RgbImage& image, std::string* error);

// An animation of frameCount frames that repeats forever, frameRate frames per second;
// frameAt(n) gives frame n (all of frame 0's size), asked for in order while the file is
// written, so that only one frame is held at a time. The first frame is also the picture
// that viewers without animation show.
bool WriteAnimatedPng(const std::filesystem::path& file, int frameCount,
                      const std::function<RgbImage(int)>& frameAt, int frameRate,
                      std::string* error);

}  // namespace purunimo
