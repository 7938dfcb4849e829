// The saver session as a host without a window system drives it: stepped once per
// callback, its own copy of the settings, its viewports and when it sets a projection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/frame_dump.h"
#include "session/saver_session.h"
#include "settings/setting_facts.h"

namespace purunimo {
namespace {

TEST(SaverSession, EachStepDrawsTheFrameOneSpeedStepOn) {
  Settings settings = kDefaultSettings;
  settings.GridSize = 8;
  settings.RenderSpeed = 250;
  SaverSession session = SaverSession::Loaded(settings);
  for (int32_t frame = 1; frame <= 3; ++frame) {
    FrameDumpGl gl;
    ASSERT_TRUE(session.Step(gl));
    EXPECT_EQ(session.Loop().TimeCounter, 250 * frame);
    EXPECT_EQ(gl.Text(), DumpFrame(settings, 250 * frame)) << "frame " << frame;
  }
}

TEST(SaverSession, SizesBecomeRadiiInItsOwnCopyOnly) {
  const Settings settings = kDefaultSettings;
  const SaverSession session(settings);
  EXPECT_EQ(session.Converted().LumpSize[0], 30.0f / 100.0f);
  EXPECT_EQ(session.Converted().LumpSize[1], 0.22f);
  EXPECT_EQ(session.Converted().LumpSize[2], 0.25f);
  EXPECT_EQ(settings.LumpSize[0], 30.0f);
}

struct ProjectionRecorder {
  std::vector<std::vector<double>> calls;
  void Viewport(int x, int y, int w, int h) {
    calls.push_back({1.0 * x, 1.0 * y, 1.0 * w, 1.0 * h});
  }
  void Perspective(double fovY, double aspect, double zNear, double zFar) {
    calls.push_back({fovY, aspect, zNear, zFar});
  }
};

TEST(SaverSession, OneViewportIsProjectedOutsideTheFramesSeveralInThem) {
  SaverSession session(kDefaultSettings);
  ProjectionRecorder none;
  session.Project(none);  // nothing to project before a size is known
  EXPECT_TRUE(none.calls.empty());

  session.Resize(640, 0);
  ProjectionRecorder one;
  session.Project(one);
  EXPECT_EQ(one.calls, (std::vector<std::vector<double>>{{0, 0, 640, 1}, {45, 640, 1, 100}}));

  const Viewport two[] = {{0, 0, 800, 600}, {800, 0, 1024, 768}};
  session.SetViewports(two);
  ProjectionRecorder several;
  session.Project(several);
  EXPECT_TRUE(several.calls.empty());
  EXPECT_TRUE(session.SeveralViewports());
  EXPECT_EQ(session.Viewports()[1], two[1]);
}

}  // namespace
}  // namespace purunimo
