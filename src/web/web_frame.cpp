// SPDX-License-Identifier: MIT
// The fixed pipeline's matrix operations in single precision, as a GL implementation
// applies glTranslatef and glRotatef, and gluPerspective's matrix formed in double.
#include "web/web_frame.h"

#include <cmath>

namespace purunimo {
namespace {

// Vertices are stored untransformed beside the matrices, so the single model-view matrix left
// after the last call applies to the whole array. Translations and rotations accumulate in it
// until LoadIdentity or Perspective resets it.
constexpr Matrix4 kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr double kPi = 3.14159265358979323846;

}  // namespace

void WebGlFrame::LoadIdentity() { modelView_ = kIdentity; }

// Multiplies on the right, so the latest call acts on a vertex first. The sums read modelView_
// throughout, hence the separate product.
void WebGlFrame::MultiplyModelView(const Matrix4& m) {
  Matrix4 product{};
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += modelView_[k * 4 + row] * m[column * 4 + k];
      product[column * 4 + row] = sum;
    }
  }
  modelView_ = product;
}

void WebGlFrame::Translate(float x, float y, float z) {
  Matrix4 m = kIdentity;
  m[12] = x;
  m[13] = y;
  m[14] = z;
  MultiplyModelView(m);
}

void WebGlFrame::Rotate(float angle, float x, float y, float z) {
  const float length = std::sqrt(x * x + y * y + z * z);
  // A zero axis leaves the matrix as it was; dividing by its length would fill it with NaNs.
  if (length == 0.0f) return;
  x /= length;
  y /= length;
  z /= length;
  const float radians = angle * float(kPi / 180.0);
  const float s = std::sin(radians), c = std::cos(radians), t = 1.0f - c;
  // Each source row is one column: 90 degrees about z gives a first column of about 0, 1, 0, 0,
  // turning x towards y.
  const Matrix4 m{t * x * x + c,     t * x * y + s * z, t * x * z - s * y, 0,
                  t * x * y - s * z, t * y * y + c,     t * y * z + s * x, 0,
                  t * x * z + s * y, t * y * z - s * x, t * z * z + c,     0,
                  0,                 0,                 0,                 1};
  MultiplyModelView(m);
}

void WebGlFrame::Perspective(double fovY, double aspect, double zNear, double zFar) {
  const double radians = fovY / 2 * kPi / 180;
  const double cotangent = std::cos(radians) / std::sin(radians);
  const double depth = zFar - zNear;
  projection_ = {};
  projection_[0] = float(cotangent / aspect);
  projection_[5] = float(cotangent);
  projection_[10] = float(-(zFar + zNear) / depth);
  projection_[11] = -1.0f;
  projection_[14] = float(-2 * zNear * zFar / depth);
  // The model-view matrix is reset too, so a Translate or Rotate made before Perspective is lost.
  LoadIdentity();
}

void WebGlFrame::Vertex(float x, float y, float z) {
  vertices_.insert(vertices_.end(), {x, y, z, colour_[0], colour_[1], colour_[2]});
}

// Each triangle's 18 floats become 36, three pairs; an incomplete last triangle is left out. The
// next call overwrites the returned storage.
const std::vector<float>& WebGlFrame::Edges() {
  edges_.clear();
  const size_t triangle = 3 * kStride;
  for (size_t at = 0; at + triangle <= vertices_.size(); at += triangle) {
    const float* v = vertices_.data() + at;
    for (int edge = 0; edge < 3; ++edge) {
      const float* from = v + edge * kStride;
      const float* to = v + ((edge + 1) % 3) * kStride;
      edges_.insert(edges_.end(), from, from + kStride);
      edges_.insert(edges_.end(), to, to + kStride);
    }
  }
  return edges_;
}

}  // namespace purunimo
