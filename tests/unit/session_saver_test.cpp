// SPDX-License-Identifier: MIT
// The saver session as its hosts drive it: its clock stepped once per frame, by its own
// loop or by a host's callback; its set-up from the record; the frame prepared ahead; its
// viewports and when it sets a projection.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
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
  std::vector<std::pair<int16_t, bool>> fixedStates;  // each SetFixedState's tone and lines
  void SetFixedState(int16_t tone, bool wireframe) { fixedStates.push_back({tone, wireframe}); }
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
  session.Layout(one, {640, 0, {}});
  EXPECT_EQ(one.calls, (std::vector<std::vector<double>>{{0, 0, 640, 1}, {45, 640, 1, 100}}));
  ProjectedStreamGl oneFrame;
  session.Redraw(host, oneFrame);
  EXPECT_TRUE(oneFrame.calls.empty());

  const Viewport two[] = {{0, 0, 800, 600}, {800, 0, 1024, 768}};
  ProjectionRecorder several;
  session.Layout(several, {1824, 768, two});
  EXPECT_TRUE(several.calls.empty());
  ProjectedStreamGl severalFrame;
  session.Redraw(host, severalFrame);
  ASSERT_EQ(severalFrame.calls.size(), 4u);  // each monitor's viewport and perspective
  EXPECT_EQ(severalFrame.calls[2], (std::vector<double>{800, 0, 1024, 768}));

  // Back to one monitor: the drawable is the viewport again once its size is told.
  const Viewport single[] = {{0, 0, 640, 480}};
  ProjectionRecorder again;
  session.Layout(again, {640, 480, single});
  EXPECT_EQ(again.calls,
            (std::vector<std::vector<double>>{{0, 0, 640, 480}, {45, 640.0 / 480.0, 1, 100}}));
}

// The session sets its own GL state, once, on the context current at its set-up: in the
// Windows saver's InitGL between its load steps, or at a host's first layout.
TEST(SaverSession, SetsItsFixedStateOnceAtInitGlOrTheFirstLayout) {
  Settings settings = Small(100);
  settings.ColorTone = 2;
  settings.Wireframe = 1;
  const std::vector<std::pair<int16_t, bool>> once = {{2, true}};

  SaverSession loaded = SaverSession::Loaded(SetupFrom(settings));
  ProjectionRecorder first, later;
  loaded.Layout(first, {640, 480, {}});
  loaded.Layout(later, {800, 600, {}});
  EXPECT_EQ(first.fixedStates, once);
  EXPECT_TRUE(later.fixedStates.empty());
  EXPECT_EQ(later.calls.size(), 2u);  // the projection is set at every layout

  SaverSession windows(SetupFrom(settings));
  windows.LoadTables();
  ProjectionRecorder context;
  windows.InitGL(context);
  EXPECT_EQ(context.fixedStates, once);
  EXPECT_TRUE(context.calls.empty());  // the projection waits for the activation's layout
  windows.Layout(context, {640, 480, {}});
  EXPECT_EQ(context.fixedStates, once);
  // InitGL placed the lumps: the frames are the loaded session's.
  RecordingHost host;
  StreamGl a, b;
  ASSERT_TRUE(windows.Redraw(host, a));
  ASSERT_TRUE(loaded.Redraw(host, b));
  EXPECT_EQ(a.frame, b.frame);
}

// A display change handled at the message point inside a frame: that frame was drawn for
// the layout that has gone and is not shown; the next frame is, in the new layout. The
// same layout told again changes nothing.
TEST(SaverSession, AFrameWhoseLayoutChangedAtItsMessagePointIsNotShown) {
  const Viewport two[] = {{0, 0, 800, 600}, {800, 0, 1024, 768}};
  const Viewport moved[] = {{0, 0, 1024, 768}, {1024, 168, 800, 600}};
  struct Case {
    const char* name;
    DrawableLayout before, after;
    bool shown;
  };
  const Case cases[] = {
      {"the drawable resized", {640, 480, {}}, {1024, 768, {}}, false},
      {"a second monitor", {800, 600, {}}, {1824, 768, two}, false},
      {"monitors moved", {1824, 768, two}, {1824, 768, moved}, false},
      {"back to one", {1824, 768, two}, {800, 600, {}}, false},
      {"the same again", {1824, 768, two}, {1824, 768, two}, true},
      {"the same size again", {640, 480, {}}, {640, 480, {}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaverSession session = SaverSession::Loaded(SetupFrom(Small(100)));
    ProjectedStreamGl gl;
    session.Layout(gl, c.before);
    RecordingHost host;
    host.onMessagePoint = [&] {
      if (host.messagePoints == 1) session.Layout(gl, c.after);
    };
    ASSERT_TRUE(session.Frame(host, gl));
    EXPECT_EQ(host.swaps, c.shown ? 1 : 0);
    EXPECT_EQ(session.Time(), 100);  // the clock went on all the same
    gl.calls.clear();
    ASSERT_TRUE(session.Frame(host, gl));
    EXPECT_EQ(host.swaps, c.shown ? 2 : 1);
    // Over several monitors, the next frame projects the new ones.
    std::vector<std::vector<double>> viewports;
    for (size_t i = 0; i < gl.calls.size(); i += 2) viewports.push_back(gl.calls[i]);
    std::vector<std::vector<double>> expected;
    if (c.after.monitors.size() > 1) {
      for (const Viewport& v : c.after.monitors) {
        expected.push_back({1.0 * v.x, 1.0 * v.y, 1.0 * v.width, 1.0 * v.height});
      }
    }
    EXPECT_EQ(viewports, expected);
  }
}

// A host with a surface per output: each frame enters each viewport's surface, clears a
// surface entered anew and not one it shares, and skips one that cannot be drawn; with
// one output too, whose projection then comes with the frame.
TEST(SaverSession, AHostWithASurfacePerOutputEntersEachInEveryFrame) {
  struct Trace {
    std::vector<std::string> calls;
  };
  struct SurfaceHost : RecordingHost {
    Trace* trace = nullptr;
    std::vector<SurfaceEntry> entries;
    SurfaceEntry EnterSurface(std::size_t index) {
      trace->calls.push_back("enter " + std::to_string(index));
      return entries.at(index);
    }
  };
  struct TraceGl : StreamGl {
    Trace* trace = nullptr;
    void SetFixedState(int16_t, bool) {}
    void Clear() {
      trace->calls.push_back("clear");
      StreamGl::Clear();
    }
    void Viewport(int, int, int w, int h) {
      trace->calls.push_back("viewport " + std::to_string(w) + "x" + std::to_string(h));
    }
    void Perspective(double, double, double, double) {}
    void BeginTriangles() { trace->calls.push_back("batch"); }
  };
  static_assert(SurfacePerOutputHost<SurfaceHost>);

  using E = SurfaceEntry;
  const Viewport three[] = {{0, 0, 1280, 720}, {0, 0, 512, 384}, {512, 0, 512, 384}};
  const Viewport one[] = {{0, 0, 1024, 768}};
  struct Case {
    const char* name;
    std::span<const Viewport> viewports;
    std::vector<SurfaceEntry> entries;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"three outputs, two of them in one window",
       three,
       {E::kNew, E::kNew, E::kSame},
       {"enter 0", "clear", "viewport 1280x720", "batch", "enter 1", "clear", "viewport 512x384",
        "batch", "enter 2", "viewport 512x384", "batch"}},
      {"one that cannot be drawn now",
       three,
       {E::kNew, E::kSkip, E::kNew},
       {"enter 0", "clear", "viewport 1280x720", "batch", "enter 1", "enter 2", "clear",
        "viewport 512x384", "batch"}},
      {"one output", one, {E::kNew}, {"enter 0", "clear", "viewport 1024x768", "batch"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Trace trace;
    SurfaceHost host;
    host.trace = &trace;
    host.entries = c.entries;
    TraceGl gl;
    gl.trace = &trace;
    SaverSession session = SaverSession::Loaded(SetupFrom(Small(100)));
    session.Layout(gl, {c.viewports[0].width, c.viewports[0].height, c.viewports});
    trace.calls.clear();
    ASSERT_TRUE(session.Frame(host, gl));
    EXPECT_EQ(trace.calls, c.calls);
    EXPECT_EQ(host.swaps, 1);
  }
}

}  // namespace
}  // namespace purunimo
