// One frame's GL call stream as text, the same on every build: the view angles, then
// each colour and vertex call with its single-precision arguments in "%a" form.
#pragma once

#include <cstdint>
#include <string>

namespace purunimo {

struct FrameDumpSettings {
  int32_t time = 100;                         // TimeCounter
  int16_t gridSize = 31;                      // GridSize
  int16_t colorTone = 1;                      // ColorTone
  float lumpSize[3] = {30.0f, 22.0f, 25.0f};  // LumpSize, hundredths of a model unit
};

// "view A B", then "c R G B" / "v X Y Z" per call, then "triangles N"; "\n" line ends.
std::string DumpFrame(const FrameDumpSettings& settings);

}  // namespace purunimo
