// Pictures written as PNG files: a still, or an animated PNG whose frames all have the
// first frame's size.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "headless/offscreen_frame.h"

namespace purunimo {

// False, saying why, when the file cannot be written.
bool WritePng(const std::filesystem::path& file, const RgbImage& image, std::string* error);

// An animation that repeats forever, frameRate frames per second. The first frame is also
// the picture that viewers without animation show.
bool WriteAnimatedPng(const std::filesystem::path& file, const std::vector<RgbImage>& frames,
                      int frameRate, std::string* error);

}  // namespace purunimo
