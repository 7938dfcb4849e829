// SPDX-License-Identifier: MIT
// One frame's GL call stream as text, the same on every build: the view angles, then each
// colour and vertex call with its single-precision arguments in "%a" form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "settings/settings.h"

namespace purunimo {

// The frame's graphics layer writing that text: "view A B" (the two rotation angles) when
// the batch begins, "c R G B" / "v X Y Z" per call, "triangles N" when it ends; "\n" line
// ends. Everything else a frame calls leaves no trace; each frame's Clear starts anew.
class FrameDumpGl {
 public:
  void Clear() {
    angles_.clear();
    vertices_ = 0;
  }
  void LoadIdentity() {}
  void Translate(float, float, float) {}
  void Rotate(float angle, float, float, float) { angles_.push_back(angle); }
  void BeginTriangles();
  void Colour(float r, float g, float b) { Line('c', r, g, b); }
  void Vertex(float x, float y, float z) {
    Line('v', x, y, z);
    ++vertices_;
  }
  void End();
  void Flush() {}

  const std::string& Text() const { return text_; }

 private:
  void Line(char kind, float a, float b, float c);

  std::string text_;
  std::vector<float> angles_;
  long long vertices_ = 0;
};

// The frame for animation time T as a saver session set up from these settings (as read:
// LumpSize in hundredths) sends it.
std::string DumpFrame(const Settings& settings, int32_t T);

}  // namespace purunimo
