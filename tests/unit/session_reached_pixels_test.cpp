// SPDX-License-Identifier: MIT
// The pixels a frame's vertices can reach: every vertex of real frames, projected as GL
// projects it, lies inside with room for its rasterised pixels; frames the eye cannot bound
// reach everything; the box stays well short of the whole viewport for the saver's picture.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "session/frame_arrays.h"
#include "session/projection.h"
#include "session/reached_pixels.h"
#include "surface_support.h"

namespace purunimo {
namespace {

using Matrix = std::array<float, 16>;  // column-major, as GL keeps it

Matrix Multiply(const Matrix& a, const Matrix& b) {
  Matrix out{};
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 4; ++row) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += double(a[k * 4 + row]) * b[column * 4 + k];
      out[column * 4 + row] = float(sum);
    }
  }
  return out;
}

Matrix Translation(float x, float y, float z) {
  return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
}

// glRotatef about a unit axis.
Matrix Rotation(float degrees, float x, float y, float z) {
  const double a = degrees * 3.14159265358979323846 / 180.0, c = std::cos(a), s = std::sin(a);
  const auto f = [](double v) { return float(v); };
  // clang-format off
  return {f(x * x * (1 - c) + c),     f(y * x * (1 - c) + z * s), f(x * z * (1 - c) - y * s), 0,
          f(x * y * (1 - c) - z * s), f(y * y * (1 - c) + c),     f(y * z * (1 - c) + x * s), 0,
          f(x * z * (1 - c) + y * s), f(y * z * (1 - c) - x * s), f(z * z * (1 - c) + c),     0,
          0,                          0,                          0,                          1};
  // clang-format on
}

Matrix Perspective(double fovY, double aspect, double zNear, double zFar) {
  const double f = 1.0 / std::tan(fovY * 3.14159265358979323846 / 360.0);
  return {float(f / aspect),
          0,
          0,
          0,
          0,
          float(f),
          0,
          0,
          0,
          0,
          float((zFar + zNear) / (zNear - zFar)),
          -1,
          0,
          0,
          float(2 * zFar * zNear / (zNear - zFar)),
          0};
}

// The frame's model-view matrix as its view transform leaves it.
Matrix ViewOf(int32_t T) {
  const ViewRotation view = ViewAngles(T);
  return Multiply(Multiply(Translation(0, 0, -2.5f), Rotation(view.aboutY, 0, 1, 0)),
                  Rotation(view.aboutX, 1, 0, 0));
}

TEST(ReachedPixels, HoldEveryVertexOfRealFramesAndLittleElse) {
  struct Case {
    int32_t grid;
    int16_t tone;
    int32_t T;
    int width, height;
  };
  // Landscape, wide, portrait (a wider angle) and small viewports; coloured and plain
  // frames; large lumps near the lattice's edge.
  const Case cases[] = {{31, 1, 100, 1024, 768},
                        {31, 0, 5000, 1280, 720},
                        {31, 2, 90000, 768, 1024},
                        {16, 5, 123456, 1920, 1080},
                        {12, 1, -7200, 320, 240}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "grid " << c.grid << " T " << c.T << " " << c.width << "x" << c.height);
    auto surface = support::LoadedSurface(c.grid, 0.30f, 0.22f, 0.25f, c.tone);
    FrameAhead ahead;
    ahead.Prepare(*surface, c.T);
    FrameArrays arrays;
    arrays.Fill(ahead);
    ASSERT_GT(arrays.VertexCount(), 0);
    const Matrix view = ViewOf(c.T);
    const Matrix projection = Perspective(FieldOfViewY(c.width, c.height),
                                          double(c.width) / c.height, kNearPlane, kFarPlane);
    const int offset = arrays.Coloured() ? 3 : 0;
    const PixelBox box =
        ReachedPixels(arrays.Bounds(), view.data(), projection.data(), c.width, c.height);
    const Matrix both = Multiply(projection, view);
    const auto floats = arrays.Floats();
    for (size_t at = size_t(offset); at < floats.size(); at += size_t(arrays.Stride())) {
      const float* v = &floats[at];
      double clip[4];
      for (int row = 0; row < 4; ++row) {
        clip[row] = both[row] * v[0] + both[4 + row] * v[1] + both[8 + row] * v[2] + both[12 + row];
      }
      const double x = (clip[0] / clip[3] * 0.5 + 0.5) * c.width;
      const double y = (clip[1] / clip[3] * 0.5 + 0.5) * c.height;
      // Room for the pixels a triangle or a line through it covers.
      EXPECT_TRUE(box.x0 == 0 || box.x0 <= x - 3) << x;
      EXPECT_TRUE(box.x1 == c.width || box.x1 >= x + 3) << x;
      EXPECT_TRUE(box.y0 == 0 || box.y0 <= y - 3) << y;
      EXPECT_TRUE(box.y1 == c.height || box.y1 >= y + 3) << y;
    }
    EXPECT_LT(double(box.x1 - box.x0) * (box.y1 - box.y0), 0.6 * c.width * c.height);
  }
}

TEST(ReachedPixels, FramesTheCornersCannotBound) {
  const Matrix view = ViewOf(100);
  const Matrix projection = Perspective(45, 4.0 / 3.0, 1, 100);
  const Matrix behind = Translation(0, 0, 5);  // the lattice behind the eye
  const Matrix ahead = Translation(0, 0, -2.5f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const PixelBox whole{0, 0, 640, 480};
  struct Case {
    const char* name;
    std::vector<float> positions;
    const Matrix* view;
    PixelBox expected;
  };
  const Case cases[] = {
      {"no vertices", {}, &view, {}},
      {"behind the eye", {0, 0, 0, 0.1f, 0.1f, 0.1f}, &behind, whole},
      {"a position not a number", {0, 0, 0, nan, 0, 0}, &view, whole},
      {"an infinite position", {0, 0, 0, 0, inf, 0}, &view, whole},
      // Far to the right: nothing of the viewport, and no int overflows on the way.
      {"far off to one side", {1e30f, 0, 0, 2e30f, 0.1f, 0}, &ahead, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PixelBox box = ReachedPixels(BoundsOf(c.positions, 3, 0), c.view->data(),
                                       projection.data(), whole.x1, whole.y1);
    if (c.expected.Empty()) {
      EXPECT_TRUE(box.Empty()) << box.x0 << " " << box.y0 << " " << box.x1 << " " << box.y1;
    } else {
      EXPECT_EQ(box, c.expected);
    }
  }
}

TEST(ReachedPixels, UnionCoversBothAndIgnoresEmptyBoxes) {
  const PixelBox a{10, 20, 30, 40}, b{25, 5, 60, 35}, empty{};
  EXPECT_EQ(Union(a, b), (PixelBox{10, 5, 60, 40}));
  EXPECT_EQ(Union(a, empty), a);
  EXPECT_EQ(Union(empty, b), b);
}

// Buffers taken in turns (and now and then out of turn, as a compositor releases them)
// each show exactly the frame last written into them, from only the pixels written.
TEST(KeptFrame, BuffersShowEachFrameFromTheWrittenPixelsOnly) {
  constexpr int kWidth = 24, kHeight = 16;
  const PixelBox whole{0, 0, kWidth, kHeight};
  using Picture = std::vector<int>;  // 0: the tone; n: frame n's lumps
  const auto drawn = [&](int frame, const PixelBox& box) {
    Picture picture(kWidth * kHeight, 0);
    for (int y = box.y0; y < box.y1; ++y) {
      for (int x = box.x0; x < box.x1; ++x) picture[size_t(y * kWidth + x)] = frame;
    }
    return picture;
  };
  // Frames that move, grow, shrink, vanish and come back, and reach the edges.
  const PixelBox boxes[] = {
      {2, 2, 8, 6},   {4, 3, 10, 8},  {}, {5, 5, 9, 9}, {0, 0, 3, 3}, {20, 10, 24, 16},
      {1, 1, 23, 15}, {10, 6, 12, 8}, {}, {},           {3, 4, 6, 7}};
  const size_t order[] = {0, 1, 0, 1, 2, 0, 2, 1, 1, 0, 2};  // buffers in the order they are free
  struct Buffer {
    KeptFrame kept;
    Picture pixels = Picture(kWidth * kHeight, -1);  // new memory: anything
  };
  Buffer buffers[3];
  for (size_t frame = 0; frame < std::size(boxes); ++frame) {
    SCOPED_TRACE(testing::Message() << "frame " << frame);
    const Picture picture = drawn(int(frame) + 1, boxes[frame]);
    Buffer& buffer = buffers[order[frame]];
    const PixelBox write = buffer.kept.Replace(boxes[frame], whole);
    for (int y = write.y0; y < write.y1; ++y) {
      for (int x = write.x0; x < write.x1; ++x) {
        buffer.pixels[size_t(y * kWidth + x)] = picture[size_t(y * kWidth + x)];
      }
    }
    EXPECT_EQ(buffer.pixels, picture);
  }
}

}  // namespace
}  // namespace purunimo
