// SPDX-License-Identifier: MIT
// On a real offscreen Mesa context with stencil (as the daemon's visual has): the Linux
// front ends' layer (one vertex array per viewport, every buffer cleared) draws the very
// pixels of the Windows saver's calls, frame after frame, over one or several viewports.
#include <GL/gl.h>
#include <GL/osmesa.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "render/gl_array_frame.h"
#include "render/gl_frame.h"
#include "render/gl_state.h"
#include "session/frame_ahead.h"
#include "session/frame_drawer.h"
#include "surface_support.h"

namespace purunimo {
namespace {

constexpr int kWidth = 320, kHeight = 240;

// Nothing ends a picture; the swap waits for it to be finished in the buffer.
struct FinishingHost {
  void PumpMessages() {}
  bool MessagePoint() { return true; }
  void Swap() { glFinish(); }
};

class GlPictures : public testing::Test {
 protected:
  void SetUp() override {
    // Tests run side by side: two rasteriser threads, not one per core (read at the first
    // context).
    setenv("LP_NUM_THREADS", "2", 0);
    context_ = OSMesaCreateContextExt(OSMESA_RGBA, 24, 8, 0, nullptr);
    ASSERT_NE(context_, nullptr);
    pixels_.assign(size_t(kWidth) * kHeight * 4, 0);
    ASSERT_TRUE(OSMesaMakeCurrent(context_, pixels_.data(), GL_UNSIGNED_BYTE, kWidth, kHeight));
    GLint stencil = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    ASSERT_GT(stencil, 0);
  }
  void TearDown() override {
    if (context_) OSMesaDestroyContext(context_);
  }

  struct Scene {
    int16_t tone;
    int32_t grid;
    float radius;  // of all three lumps; 0 for the defaults
    bool wireframe;
    std::vector<Viewport> viewports;
  };

  // Three frames of the scene, as the frame loop draws them, each picture in turn.
  template <class G>
  std::vector<std::vector<unsigned char>> Frames(const Scene& scene, G& gl) {
    SetFixedGlState(scene.tone, scene.wireframe);
    OpenGlCalls projection;
    SetProjection(projection, {0, 0, kWidth, kHeight});
    auto surface = scene.radius > 0
                       ? support::LoadedSurface(scene.grid, scene.radius, scene.radius,
                                                scene.radius, scene.tone)
                       : support::LoadedSurface(scene.grid, 0.30f, 0.22f, 0.25f, scene.tone);
    FrameAhead ahead;
    std::vector<std::vector<unsigned char>> pictures;
    for (int32_t T = 1200; T <= 1400; T += 100) {
      FinishingHost host;
      EXPECT_TRUE(DrawFrame(host, gl, *surface, {T, T + 100}, scene.viewports, ahead));
      pictures.push_back(pixels_);
    }
    return pictures;
  }

  OSMesaContext context_ = nullptr;
  std::vector<unsigned char> pixels_;
};

TEST_F(GlPictures, ArraysDrawTheCallsPixels) {
  const std::vector<Viewport> whole = {{0, 0, kWidth, kHeight}};
  const std::vector<Viewport> two = {{0, 0, 200, 240}, {200, 60, 120, 90}};
  // Each tone, a tone without colours (GL's white), lines, the largest lumps, two viewports.
  const Scene scenes[] = {
      {1, 31, 0, false, whole}, {0, 16, 0, false, whole}, {2, 24, 0.5f, false, whole},
      {5, 16, 0, false, whole}, {1, 12, 0, true, whole},  {1, 40, 0.5f, false, whole},
      {0, 20, 0, false, two},   {5, 12, 0.4f, true, two},
  };
  for (const Scene& scene : scenes) {
    SCOPED_TRACE(testing::Message()
                 << "tone " << scene.tone << " grid " << scene.grid << " radius " << scene.radius
                 << " wireframe " << scene.wireframe << " viewports " << scene.viewports.size());
    OpenGlCalls calls;
    const auto expected = Frames(scene, calls);
    ArrayGlCalls gl;
    gl.SetFixedState(scene.tone, scene.wireframe);
    const auto drawn = Frames(scene, gl);
    ASSERT_EQ(drawn.size(), expected.size());
    for (size_t frame = 0; frame < drawn.size(); ++frame) {
      size_t differing = 0;
      for (size_t i = 0; i < drawn[frame].size(); ++i)
        differing += drawn[frame][i] != expected[frame][i];
      EXPECT_EQ(differing, 0u) << "frame " << frame;
    }
    // Not a blank picture that any path would match: the surface covers part of it.
    const auto& first = expected.front();
    size_t notBackground = 0;
    for (size_t i = 0; i < first.size(); i += 4)
      notBackground += first[i] != first[0] || first[i + 1] != first[1];
    EXPECT_GT(notBackground, 100u);
  }
}

}  // namespace
}  // namespace purunimo
