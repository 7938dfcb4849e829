// SPDX-License-Identifier: MIT
// The saver window's fixed GL state and projection, read back from its live context while
// its frame loop runs, for a few settings; and a repeated activation.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <functional>
#include <utility>

#include "saver/saver_window_win32.h"
#include "saver_recording.h"
#include "settings/settings.h"

namespace purunimo::testing {
namespace {

// The tests start a saver for chosen settings and pass a probe that runs while its frame loop is
// live and its GL context is current. A probe copies what it reads into locals of the test, and
// most checks follow once the saver call has returned.
class SaverGl : public OwnDesktopTest {};

// The starting values differ from what the test expects, depth test off and texturing on for
// instance, so a probe that never ran fails the comparison instead of passing by default.
struct GlState {
  std::array<GLfloat, 4> clear{};
  GLint depthFunc = 0, shadeModel = 0, hint = 0;
  std::array<GLint, 2> polygonMode{};
  GLboolean depthTest = GL_FALSE, texture = GL_TRUE;
  std::array<GLint, 4> viewport{};
};

// The glGet calls answer for the context current on the calling thread, so this belongs inside a
// probe.
GlState ReadState() {
  GlState s;
  glGetFloatv(GL_COLOR_CLEAR_VALUE, s.clear.data());
  glGetIntegerv(GL_DEPTH_FUNC, &s.depthFunc);
  glGetIntegerv(GL_SHADE_MODEL, &s.shadeModel);
  glGetIntegerv(GL_PERSPECTIVE_CORRECTION_HINT, &s.hint);
  // GL returns two values here, the front mode and then the back mode, hence the array of two.
  glGetIntegerv(GL_POLYGON_MODE, s.polygonMode.data());
  s.depthTest = glIsEnabled(GL_DEPTH_TEST);
  s.texture = glIsEnabled(GL_TEXTURE_2D);
  glGetIntegerv(GL_VIEWPORT, s.viewport.data());
  return s;
}

void WithSaver(const Settings& settings, std::function<void(SaverWindow&)> probe) {
  RecordingSystem system;
  // Within purunimo this qualifier names purunimo::testing; GoogleTest's own namespace needs the
  // leading colons, as in ::testing::Message.
  testing::WithSaver(settings, system, std::move(probe));
}

Settings Make(int16_t tone, int16_t wireframe, int16_t speed = 100) {
  Settings s;
  s.ColorTone = tone;
  s.GridSize = 12;
  s.Wireframe = wireframe;
  s.RenderSpeed = speed;
  // Sizes are in hundredths: 30 becomes a radius of 0.3 in the session.
  s.LumpSize[0] = 30;
  s.LumpSize[1] = 22;
  s.LumpSize[2] = 25;
  return s;
}

TEST_F(SaverGl, FixedStateFollowsTheSettings) {
  struct Case {
    int16_t tone, wireframe;
    std::array<GLfloat, 4> clear;
    GLint polygonMode;
    COLORREF back;
  };
  // Any nonzero wireframe value, even -3, selects lines. Tone 5 clears to black while BackColor
  // gives mid grey, so the two are checked separately.
  const Case cases[] = {
      {0, 0, {1, 0, 0, 0}, GL_FILL, RGB(255, 0, 0)},
      {1, 1, {0, 1, 0, 0}, GL_LINE, RGB(0, 255, 0)},
      {2, -3, {0, 0, 1, 0}, GL_LINE, RGB(0, 0, 255)},
      {5, 0, {0, 0, 0, 0}, GL_FILL, RGB(128, 128, 128)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "tone " << c.tone << " wireframe " << c.wireframe);
    // Fresh for each case, so a reading from the previous one cannot satisfy the checks.
    GlState s;
    COLORREF back = 0;
    WithSaver(Make(c.tone, c.wireframe), [&](SaverWindow& saver) {
      s = ReadState();
      back = saver.BackColor();
    });
    EXPECT_EQ(s.clear, c.clear);
    EXPECT_EQ(s.polygonMode, (std::array<GLint, 2>{c.polygonMode, c.polygonMode}));
    EXPECT_EQ(s.depthFunc, GL_LESS);
    EXPECT_EQ(s.shadeModel, GL_SMOOTH);
    EXPECT_EQ(s.hint, GL_NICEST);
    EXPECT_EQ(s.depthTest, GL_TRUE);
    EXPECT_EQ(s.texture, GL_FALSE);
    EXPECT_EQ(s.viewport, (std::array<GLint, 4>{0, 0, GetSystemMetrics(SM_CXSCREEN),
                                                GetSystemMetrics(SM_CYSCREEN)}));
    EXPECT_EQ(back, c.back);
  }
}

TEST_F(SaverGl, SizesBecomeRadiiInTheSessionsCopyOnly) {
  // Divided by 100 in single precision; the program's record keeps its hundredths.
  TheSettings() = Make(1, 0);
  SessionSetup setup;
  WithSaver(TheSettings(), [&](SaverWindow& saver) { setup = saver.Session().Setup(); });
  EXPECT_EQ(setup.radii[0], 30.0f / 100.0f);
  // Exact equality holds because a single-precision division of 22 by 100 rounds to the same float
  // as the literal; multiplying by 0.01f might not.
  EXPECT_EQ(setup.radii[1], 0.22f);
  EXPECT_EQ(TheSettings().LumpSize[0], 30.0f);
  EXPECT_EQ(TheSettings().LumpSize[1], 22.0f);
}

TEST_F(SaverGl, RepeatedActivationRefreshesTheViewportWithoutNesting) {
  std::array<GLint, 4> viewport{};
  int32_t before = 0, after = 0;
  bool stillLooping = false;
  WithSaver(Make(1, 0), [&](SaverWindow& saver) {
    // A client height of 0 counts as 1.
    SetWindowPos(saver.Handle(), nullptr, 0, 0, 640, 0, SWP_NOZORDER | SWP_NOACTIVATE);
    // Read after the resize, so that only the activation lies between the two time readings.
    before = saver.Session().Time();
    // SendMessageW returns only after the handler has finished, so a frame loop nested in it would
    // have advanced the session time or held up the probe.
    SendMessageW(saver.Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
    after = saver.Session().Time();
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    stillLooping = saver.Session().Looping() && saver.Session().Running();
  });
  EXPECT_EQ(viewport, (std::array<GLint, 4>{0, 0, 640, 1}));
  EXPECT_GT(before, 0);
  EXPECT_EQ(after, before);  // the activation returned at once: no frame ran inside it
  EXPECT_TRUE(stillLooping);
}

}  // namespace
}  // namespace purunimo::testing
