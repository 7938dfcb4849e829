// SPDX-License-Identifier: MIT
// The saver window over monitor lists handed in through its system seam (the tests' display
// has one monitor; the e2e layer has real ones): its rectangle, and the viewports and
// projections its frame sets on the live GL context, read back from the context; and a new
// layout while the saver runs.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <cmath>
#include <vector>

#include "render/gl_frame.h"
#include "saver/saver_window_win32.h"
#include "saver_recording.h"
#include "settings/settings.h"

namespace purunimo::testing {
namespace {

class SaverMonitors : public OwnDesktopTest {};

using GlViewport = std::array<GLint, 4>;

struct Projection {
  double fovY, aspect, zNear, zFar;
};

// The real GL calls, each viewport and projection read back from the context as it is set.
struct ReadBackGl : OpenGlCalls {
  std::vector<GlViewport> viewports;
  std::vector<Projection> projections;

  void Viewport(int x, int y, int width, int height) {
    OpenGlCalls::Viewport(x, y, width, height);
    GlViewport v{};
    glGetIntegerv(GL_VIEWPORT, v.data());
    viewports.push_back(v);
  }
  void Perspective(double fovY, double aspect, double zNear, double zFar) {
    OpenGlCalls::Perspective(fovY, aspect, zNear, zFar);
    GLdouble m[16] = {};
    glGetDoublev(GL_PROJECTION_MATRIX, m);
    // gluPerspective's matrix, column-major: f / aspect, f = cot(fovY / 2), and the depth
    // terms (far + near) / (near - far) and 2 far near / (near - far).
    const double pi = std::acos(-1.0);
    projections.push_back({2.0 * std::atan(1.0 / m[5]) * 180.0 / pi, m[5] / m[0],
                           m[14] / (m[10] - 1.0), m[14] / (m[10] + 1.0)});
  }
};

// The host of one frame drawn outside the saver's loop: it goes on, and counts its swaps.
struct OneFrameHost {
  int swaps = 0;
  void PumpMessages() {}
  bool MessagePoint() { return true; }
  void Swap() { ++swaps; }
};

RECT WindowRect(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}

GlViewport CurrentViewport() {
  GlViewport v{};
  glGetIntegerv(GL_VIEWPORT, v.data());
  return v;
}

Settings Small() {
  Settings s;
  s.GridSize = 8;
  s.RenderSpeed = 100;
  return s;
}

struct Layout {
  std::vector<ScreenRect> monitors;
  RECT window;
  std::vector<GlViewport> viewports;  // set by each frame; none for a single monitor
};

// What the window and one frame drawn through the live context show for this layout.
void ExpectLayout(SaverWindow& saver, const Layout& expected) {
  const RECT window = WindowRect(saver.Handle());
  EXPECT_EQ(window.left, expected.window.left);
  EXPECT_EQ(window.top, expected.window.top);
  EXPECT_EQ(window.right, expected.window.right);
  EXPECT_EQ(window.bottom, expected.window.bottom);
  ReadBackGl gl;
  OneFrameHost host;
  EXPECT_TRUE(saver.DrawFrameWith(host, gl));
  EXPECT_EQ(host.swaps, 1);
  EXPECT_EQ(gl.viewports, expected.viewports);
  ASSERT_EQ(gl.projections.size(), expected.viewports.size());
  for (size_t i = 0; i < gl.projections.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "monitor " << i);
    const GlViewport& v = expected.viewports[i];
    // The context keeps its matrices in single precision; the far plane, read back from
    // the difference of two nearly equal terms, least exactly.
    EXPECT_NEAR(gl.projections[i].fovY, FieldOfViewY(v[2], v[3]), 1e-4);
    EXPECT_NEAR(gl.projections[i].aspect, double(v[2]) / double(v[3]), 1e-6);
    EXPECT_NEAR(gl.projections[i].zNear, 1.0, 1e-5);
    EXPECT_NEAR(gl.projections[i].zFar, 100.0, 1e-2);
  }
}

const Layout kOne = {{{0, 0, 1024, 768}}, {0, 0, 1024, 768}, {}};
// A larger monitor left of the primary and higher up, at negative coordinates.
const Layout kLeftAndHigher = {{{0, 0, 1024, 768}, {-1280, -256, 0, 768}},
                               {-1280, -256, 1024, 768},
                               {{1280, 0, 1024, 768}, {0, 0, 1280, 1024}}};
// A portrait monitor above the primary and a small one to its right, lower down.
const Layout kThree = {{{0, 0, 1024, 768}, {0, -1920, 1080, 0}, {1024, 168, 1824, 768}},
                       {0, -1920, 1824, 768},
                       {{0, 0, 1024, 768}, {0, 768, 1080, 1920}, {1024, 0, 800, 600}}};

TEST_F(SaverMonitors, WindowAndViewportsFollowTheMonitorList) {
  for (const Layout* layout : {&kLeftAndHigher, &kThree, &kOne}) {
    SCOPED_TRACE(::testing::Message() << layout->monitors.size() << " monitors");
    RecordingSystem system;
    system.monitors = layout->monitors;
    GlViewport activated{};
    WithSaver(Small(), system, [&](SaverWindow& saver) {
      activated = CurrentViewport();
      ExpectLayout(saver, *layout);
    });
    if (layout->monitors.size() == 1) {
      EXPECT_EQ(activated, (GlViewport{0, 0, 1024, 768}));  // set once, on activation
    }
  }
}

TEST_F(SaverMonitors, ADisplayChangeLaysTheWindowOutAgain) {
  RecordingSystem system;
  system.monitors = kOne.monitors;
  GlViewport afterBackToOne{};
  WithSaver(Small(), system, [&](SaverWindow& saver) {
    system.monitors = kThree.monitors;
    SendMessageW(saver.Handle(), WM_DISPLAYCHANGE, 24, MAKELPARAM(1824, 2688));
    ExpectLayout(saver, kThree);
    system.monitors = {{{-640, 0, 0, 480}}};
    SendMessageW(saver.Handle(), WM_DISPLAYCHANGE, 24, MAKELPARAM(640, 480));
    ExpectLayout(saver, {{}, {-640, 0, 0, 480}, {}});
    afterBackToOne = CurrentViewport();
  });
  // Back on one monitor the projection is the window's own again, as on activation.
  EXPECT_EQ(afterBackToOne, (GlViewport{0, 0, 640, 480}));
}

}  // namespace
}  // namespace purunimo::testing
