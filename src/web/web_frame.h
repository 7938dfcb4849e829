// SPDX-License-Identifier: MIT
// The frame's graphics layer for WebGL: the frame drawer's calls collected into one
// vertex array (position and colour per vertex) and the two matrices the fixed pipeline
// would hold, which the page's shader applies. The JS side uploads and draws them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace purunimo {

// A 4 x 4 matrix in GL's column-major order.
using Matrix4 = std::array<float, 16>;

class WebGlFrame {
 public:
  // Floats per vertex in Vertices(): x, y, z, r, g, b.
  static constexpr int kStride = 6;

  // The page's WebGL has no fixed state: its JS takes the clear colour and the lines from the
  // session's set-up (WebSaver's background and lines) before the first frame.
  void SetFixedState(int16_t, bool) {}

  void Clear() {}
  void LoadIdentity();
  void Translate(float x, float y, float z);
  void Rotate(float angle, float x, float y, float z);
  void BeginTriangles() { vertices_.clear(); }
  void Colour(float r, float g, float b) { colour_ = {r, g, b}; }
  void Vertex(float x, float y, float z);
  void End() {}
  void Flush() {}
  void Viewport(int, int, int, int) {}
  void Perspective(double fovY, double aspect, double zNear, double zFar);

  const std::vector<float>& Vertices() const { return vertices_; }
  // The triangles' edges as line pairs (both faces drawn as lines, as polygon mode LINE).
  const std::vector<float>& Edges();
  int VertexCount() const { return int(vertices_.size() / kStride); }
  const Matrix4& ModelView() const { return modelView_; }
  const Matrix4& Projection() const { return projection_; }

 private:
  void MultiplyModelView(const Matrix4& m);

  Matrix4 modelView_{};
  Matrix4 projection_{};
  // GL's current colour starts white and carries over from frame to frame.
  std::array<float, 3> colour_{1.0f, 1.0f, 1.0f};
  std::vector<float> vertices_;
  std::vector<float> edges_;
};

}  // namespace purunimo
