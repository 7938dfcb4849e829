// SPDX-License-Identifier: MIT
// The saver session as its hosts drive it: its clock stepped once per frame, by its own
// loop or by a host's callback; its set-up from the record; the frame prepared ahead; its
// viewports and when it sets a projection.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frame_support.h"
#include "session/saver_session.h"
#include "settings/setting_facts.h"
#include "surface_support.h"

namespace purunimo {
namespace {

using support::LiteralSeenFrame;
using support::RecordingHost;
using support::StreamGl;

Settings Small(int16_t speed) {
  Settings settings = kDefaultSettings;
  settings.GridSize = 8;
  settings.RenderSpeed = speed;
  return settings;
}

TEST(SaverSession, EachFrameDrawsTheFrameOneSpeedStepOn) {
  const Settings settings = Small(250);
  SaverSession session = SaverSession::Loaded(SetupFrom(settings));
  auto literal = support::LoadedSurface(settings);
  RecordingHost host;
  for (int32_t frame = 1; frame <= 3; ++frame) {
    StreamGl gl;
    ASSERT_TRUE(session.Frame(host, gl));
    EXPECT_EQ(session.Time(), 250 * frame);
    EXPECT_EQ(gl.frame, LiteralSeenFrame(*literal, 250 * frame)) << "frame " << frame;
  }
  EXPECT_EQ(host.swaps, 3);
  EXPECT_EQ(host.pumps, 0);  // a host driven per frame pumps its own messages
}

TEST(SaverSession, RedrawShowsTheClocksTimeWithoutStepping) {
  const Settings settings = Small(100);
  SaverSession session = SaverSession::Loaded(SetupFrom(settings));
  auto literal = support::LoadedSurface(settings);
  RecordingHost host;
  StreamGl gl;
  session.StartAt(-1300);
  ASSERT_TRUE(session.Redraw(host, gl));
  EXPECT_EQ(session.Time(), -1300);
  EXPECT_EQ(gl.frame, LiteralSeenFrame(*literal, -1300));
  ASSERT_TRUE(session.Frame(host, gl));
  EXPECT_EQ(session.Time(), -1200);
  EXPECT_EQ(gl.frame, LiteralSeenFrame(*literal, -1200));
}

// Each frame, however it is driven, prepares exactly one frame after its message point: the
// one for the next time (the first also works out its own, nothing being prepared yet).
TEST(SaverSession, EachFramePreparesTheNextOnceAhead) {
  struct Case {
    const char* name;
    int16_t speed;
    int32_t start;
    bool loop;  // the session's own loop, else a host driven per frame
  };
  const Case cases[] = {
      {"loop", 100, 0, true},
      {"per frame", 100, 0, false},
      {"backwards", -70, 1000, false},
      {"standing still", 0, 4242, true},
      {"over the 32-bit limit", 300, INT32_MAX - 500, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaverSession session = SaverSession::Loaded(SetupFrom(Small(c.speed)));
    session.StartAt(c.start);
    struct Seen {
      int32_t time;
      uint64_t preparations;
      bool holdsNext;
    };
    std::vector<Seen> seen;
    RecordingHost host;
    host.onSwap = [&] {
      const int32_t next = AdvanceTime(session.Time(), c.speed);
      seen.push_back({session.Time(), session.Ahead().Preparations(), session.Ahead().Holds(next)});
      if (seen.size() == 4) session.Stop();
    };
    StreamGl gl;
    if (c.loop) {
      session.Run(host, gl);
    } else {
      for (int frame = 0; frame < 4; ++frame) ASSERT_TRUE(session.Frame(host, gl));
    }
    ASSERT_EQ(seen.size(), 4u);
    int32_t time = c.start;
    for (size_t f = 0; f < seen.size(); ++f) {
      SCOPED_TRACE(testing::Message() << "frame " << f + 1);
      time = AdvanceTime(time, c.speed);
      EXPECT_EQ(seen[f].time, time);
      EXPECT_EQ(seen[f].preparations, f + 2);
      EXPECT_TRUE(seen[f].holdsNext);
    }
  }
}

TEST(SaverSession, SetUpFromTheRecordTurnsSizesIntoRadii) {
  const Settings settings = kDefaultSettings;
  const SaverSession session(SetupFrom(settings));
  EXPECT_EQ(session.Setup().radii[0], 30.0f / 100.0f);
  EXPECT_EQ(session.Setup().radii[1], 0.22f);
  EXPECT_EQ(session.Setup().radii[2], 0.25f);
  EXPECT_EQ(settings.LumpSize[0], 30.0f);

  struct Case {
    Settings settings;
    SessionSetup setup;
  };
  const Case cases[] = {
      {kDefaultSettings, {{0.30f, 0.22f, 0.25f}, 1, 31, false, 100}},
      {{2, 12, 1, -250, {35, 20, 15}}, {{0.35f, 0.20f, 0.15f}, 2, 12, true, -250}},
      // Any wireframe value but 0 draws lines; tones and grids pass as read.
      {{7, -3, -1, 0, {1, 0, 32767}}, {{0.01f, 0.0f, 327.67f}, 7, -3, true, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(SetupFrom(c.settings), c.setup);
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

// A frame's calls and the projections among them.
struct ProjectedStreamGl : StreamGl, ProjectionRecorder {};

TEST(SaverSession, OneViewportIsProjectedOutsideTheFramesSeveralInThem) {
  SaverSession session = SaverSession::Loaded(SetupFrom(Small(100)));
  RecordingHost host;
  ProjectedStreamGl none;
  session.Redraw(host, none);  // nothing to project before a size is known
  EXPECT_TRUE(none.calls.empty());

  ProjectionRecorder one;
  session.DrawableResized(one, 640, 0);
  EXPECT_EQ(one.calls, (std::vector<std::vector<double>>{{0, 0, 640, 1}, {45, 640, 1, 100}}));
  ProjectedStreamGl oneFrame;
  session.Redraw(host, oneFrame);
  EXPECT_TRUE(oneFrame.calls.empty());

  const Viewport two[] = {{0, 0, 800, 600}, {800, 0, 1024, 768}};
  session.MonitorsChanged(two);
  ProjectionRecorder several;
  session.DrawableResized(several, 1824, 768);
  EXPECT_TRUE(several.calls.empty());
  ProjectedStreamGl severalFrame;
  session.Redraw(host, severalFrame);
  ASSERT_EQ(severalFrame.calls.size(), 4u);  // each monitor's viewport and perspective
  EXPECT_EQ(severalFrame.calls[2], (std::vector<double>{800, 0, 1024, 768}));

  // Back to one monitor: the drawable is the viewport again once its size is told.
  const Viewport single[] = {{0, 0, 640, 480}};
  session.MonitorsChanged(single);
  ProjectionRecorder again;
  session.DrawableResized(again, 640, 480);
  EXPECT_EQ(again.calls,
            (std::vector<std::vector<double>>{{0, 0, 640, 480}, {45, 640.0 / 480.0, 1, 100}}));
}

}  // namespace
}  // namespace purunimo
