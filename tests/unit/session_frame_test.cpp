// SPDX-License-Identifier: MIT
// One frame's graphics calls, recorded through the same sequence the saver draws with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "session/frame_drawer.h"
#include "session/frame_loop.h"
#include "surface/surface.h"
#include "surface_support.h"

namespace purunimo {
namespace {

struct Call {
  std::string name;
  std::vector<double> args;  // floats as they were passed, doubles in full
  bool operator==(const Call&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Call& call) {
  out << call.name << "(";
  for (size_t i = 0; i < call.args.size(); ++i) out << (i ? ", " : "") << call.args[i];
  return out << ")";
}

// Records every call in order, the host's with the graphics layer's; the message point
// answers as told.
struct RecordingGl {
  void PumpMessages() { calls.push_back({"PumpMessages", {}}); }
  std::vector<Call> calls;
  bool keepGoing = true;

  void Clear() { calls.push_back({"Clear", {}}); }
  void LoadIdentity() { calls.push_back({"LoadIdentity", {}}); }
  void Translate(float x, float y, float z) { calls.push_back({"Translate", {x, y, z}}); }
  void Rotate(float a, float x, float y, float z) { calls.push_back({"Rotate", {a, x, y, z}}); }
  void BeginTriangles() { calls.push_back({"BeginTriangles", {}}); }
  void Colour(float r, float g, float b) { calls.push_back({"Colour", {r, g, b}}); }
  void Vertex(float x, float y, float z) { calls.push_back({"Vertex", {x, y, z}}); }
  void End() { calls.push_back({"End", {}}); }
  void Flush() { calls.push_back({"Flush", {}}); }
  bool MessagePoint() {
    calls.push_back({"MessagePoint", {}});
    return keepGoing;
  }
  void Swap() { calls.push_back({"Swap", {}}); }
  void Viewport(int x, int y, int w, int h) {
    calls.push_back({"Viewport", {1.0 * x, 1.0 * y, 1.0 * w, 1.0 * h}});
  }
  void Perspective(double fovY, double aspect, double zNear, double zFar) {
    calls.push_back({"Perspective", {fovY, aspect, zNear, zFar}});
  }
};

// Just the vertex stream, straight from the surface engine.
struct StreamSink {
  std::vector<Call> calls;
  void Colour(float r, float g, float b) { calls.push_back({"Colour", {r, g, b}}); }
  void Vertex(float x, float y, float z) { calls.push_back({"Vertex", {x, y, z}}); }
};

std::unique_ptr<Surface> MakeSurface(int16_t tone, int32_t grid) {
  return support::LoadedSurface(grid, 0.30f, 0.22f, 0.25f, tone);
}

// The view for T and the batch around the surface's stream, as every viewport draws them.
void AppendBatch(std::vector<Call>& calls, int32_t T, const std::vector<Call>& stream) {
  const ViewRotation view = ViewAngles(T);
  const std::vector<Call> head = {
      {"LoadIdentity", {}},
      {"Translate", {0.0f, 0.0f, -2.5f}},
      {"Rotate", {view.aboutY, 0.0f, 1.0f, 0.0f}},
      {"Rotate", {view.aboutX, 1.0f, 0.0f, 0.0f}},
      {"BeginTriangles", {}},
  };
  calls.insert(calls.end(), head.begin(), head.end());
  calls.insert(calls.end(), stream.begin(), stream.end());
  calls.push_back({"End", {}});
}

// What every frame ends with once the batches are sent.
void AppendFinish(std::vector<Call>& calls) {
  calls.insert(calls.end(), {{"Flush", {}}, {"MessagePoint", {}}, {"Swap", {}}});
}

struct FrameCase {
  int16_t tone;
  int32_t grid;
  int32_t T;
};

TEST(SaverFrame, CallSequenceWrapsTheSurfaceStream) {
  const FrameCase cases[] = {{1, 31, 100}, {0, 12, 600}, {2, 5, 123456}, {5, 8, -7200}};
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "tone " << c.tone << " grid " << c.grid << " T " << c.T);
    auto drawn = MakeSurface(c.tone, c.grid);
    RecordingGl gl;
    ASSERT_TRUE(DrawFrame(gl, gl, *drawn, c.T));

    auto reference = MakeSurface(c.tone, c.grid);
    reference->ComputeFrame(c.T);
    StreamSink stream;
    reference->PolygonisingPass(stream);
    ASSERT_FALSE(stream.calls.empty());

    std::vector<Call> expected = {{"Clear", {}}};
    AppendBatch(expected, c.T, stream.calls);
    AppendFinish(expected);
    EXPECT_EQ(gl.calls, expected);
  }
}

TEST(SaverFrame, RotationAnglesFollowTheTime) {
  // T / 30 about the vertical, then T / 20 about x, in degrees.
  auto surface = MakeSurface(1, 5);
  RecordingGl gl;
  DrawFrame(gl, gl, *surface, 600);
  ASSERT_GE(gl.calls.size(), 5u);
  EXPECT_EQ(gl.calls[3], (Call{"Rotate", {20.0f, 0.0f, 1.0f, 0.0f}}));
  EXPECT_EQ(gl.calls[4], (Call{"Rotate", {30.0f, 1.0f, 0.0f, 0.0f}}));
}

TEST(SaverFrame, EndedAtTheMessagePointDoesNotSwap) {
  auto surface = MakeSurface(1, 5);
  FrameAhead ahead;
  RecordingGl gl;
  gl.keepGoing = false;
  EXPECT_FALSE(DrawFrame(gl, gl, *surface, {100, 200}, ahead));
  ASSERT_FALSE(gl.calls.empty());
  EXPECT_EQ(gl.calls.back().name, "MessagePoint");
  EXPECT_FALSE(ahead.Holds(200));  // nothing is computed for a frame that will not come
}

TEST(SaverFrame, FramePreparedAheadDrawsTheSameFrames) {
  // The loop's own sequence of times, across the 32-bit wrap and with a backwards speed too.
  struct Case {
    int16_t speed;
    int32_t start;
  };
  const Case cases[] = {{100, 0}, {300, INT32_MAX - 500}, {-70, 1000}, {0, 4242}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << " start " << c.start);
    auto plain = MakeSurface(2, 16);
    auto piped = MakeSurface(2, 16);
    FrameAhead ahead;
    int32_t t = c.start;
    for (int frame = 0; frame < 4; ++frame) {
      t = AdvanceTime(t, c.speed);
      RecordingGl expected, actual;
      ASSERT_TRUE(DrawFrame(expected, expected, *plain, t));
      ASSERT_TRUE(DrawFrame(actual, actual, *piped, {t, AdvanceTime(t, c.speed)}, ahead));
      EXPECT_EQ(actual.calls, expected.calls) << "frame " << frame;
      EXPECT_TRUE(ahead.Holds(AdvanceTime(t, c.speed)));
    }
  }
}

TEST(SaverFrame, FrameAheadForAnotherTimeIsNotUsed) {
  // Should the time not be the expected next one, the frame works out its own triangles.
  auto plain = MakeSurface(0, 12);
  auto piped = MakeSurface(0, 12);
  FrameAhead ahead;
  RecordingGl warmUp, expected, actual;
  DrawFrame(warmUp, warmUp, *piped, {100, 200}, ahead);  // prepares 200
  DrawFrame(expected, expected, *plain, 5000);
  DrawFrame(actual, actual, *piped, {5000, 5100}, ahead);
  EXPECT_EQ(actual.calls, expected.calls);
}

TEST(SaverFrame, EmptyLatticeStillClearsAndSwaps) {
  // A grid size of 0 from a hand-edited file draws an empty batch, the frame still shows.
  auto surface = MakeSurface(1, 0);
  RecordingGl gl;
  EXPECT_TRUE(DrawFrame(gl, gl, *surface, 100));
  const std::vector<std::string> names = {
      "Clear",          "LoadIdentity", "Translate", "Rotate",       "Rotate",
      "BeginTriangles", "End",          "Flush",     "MessagePoint", "Swap"};
  ASSERT_EQ(gl.calls.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(gl.calls[i].name, names[i]);
}

TEST(SaverFrame, ProjectionOnActivation) {
  // A single monitor's projection: the whole window, its aspect; a height of 0 counts as 1.
  struct Case {
    Viewport area;
    std::vector<Call> expected;
  };
  const Case cases[] = {
      {{0, 0, 1024, 768},
       {{"Viewport", {0, 0, 1024, 768}}, {"Perspective", {45.0, 1024.0 / 768.0, 1.0, 100.0}}}},
      {{0, 0, 768, 1366},
       {{"Viewport", {0, 0, 768, 1366}},
        {"Perspective", {FieldOfViewY(768, 1366), 768.0 / 1366.0, 1.0, 100.0}}}},
      {{0, 0, 640, 0}, {{"Viewport", {0, 0, 640, 1}}, {"Perspective", {45.0, 640.0, 1.0, 100.0}}}},
  };
  for (const Case& c : cases) {
    RecordingGl gl;
    SetProjection(gl, c.area);
    EXPECT_EQ(gl.calls, c.expected);
  }
}

TEST(SaverFrame, PortraitAreasSeeFortyFiveDegreesAcross) {
  // Landscape and square areas keep exactly 45 degrees vertically (the golden streams and
  // the recorded projections depend on it); a portrait area's width sees 45 degrees.
  struct Case {
    int width, height;
    double fovY;
  };
  const Case cases[] = {
      {1024, 768, 45.0},
      {1920, 1080, 45.0},
      {600, 600, 45.0},
      {640, 1, 45.0},
      {0, 0, 45.0},  // no area: nothing to widen for
      {768, 1024, 57.82240163683314},
      {480, 640, 57.82240163683314},
      {1080, 1920, 72.73435141004902},
      {600, 601, 45.067507238889945},
  };
  const double pi = std::acos(-1.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    const double fovY = FieldOfViewY(c.width, c.height);
    if (c.fovY == 45.0) {
      EXPECT_EQ(fovY, 45.0);
    } else {
      EXPECT_NEAR(fovY, c.fovY, 1e-12);
      const double across =
          2.0 * std::atan(std::tan(fovY / 2.0 * pi / 180.0) * c.width / c.height) * 180.0 / pi;
      EXPECT_NEAR(across, 45.0, 1e-12);
    }
  }
}

TEST(SaverFrame, EveryMonitorGetsItsProjectionAndTheSameFrame) {
  // Mixed sizes and a portrait monitor; two frames in a row, each its own swap.
  const std::vector<Viewport> monitors = {
      {1080, 240, 2560, 1440}, {0, 0, 1080, 1920}, {3640, 900, 1280, 1024}};
  auto drawn = MakeSurface(1, 16);
  auto reference = MakeSurface(1, 16);
  FrameAhead ahead;
  for (int32_t T : {100, 200}) {
    SCOPED_TRACE(testing::Message() << "T " << T);
    RecordingGl gl;
    ASSERT_TRUE(DrawFrame(gl, gl, *drawn, {T, T + 100}, monitors, ahead));

    reference->ComputeFrame(T);
    StreamSink stream;
    reference->PolygonisingPass(stream);
    ASSERT_FALSE(stream.calls.empty());
    std::vector<Call> expected = {{"Clear", {}}};
    for (const Viewport& m : monitors) {
      const double aspect = double(m.width) / double(m.height);
      expected.push_back({"Viewport", {1.0 * m.x, 1.0 * m.y, 1.0 * m.width, 1.0 * m.height}});
      expected.push_back({"Perspective", {FieldOfViewY(m.width, m.height), aspect, 1.0, 100.0}});
      AppendBatch(expected, T, stream.calls);
    }
    AppendFinish(expected);
    EXPECT_EQ(gl.calls, expected);
  }
}

TEST(SaverFrame, OneMonitorDrawsTodaysFrame) {
  // Its projection belongs to the activation, not to the frame: no viewport in the stream.
  const std::vector<Viewport> one = {{0, 0, 1024, 768}};
  auto plain = MakeSurface(0, 12);
  auto monitors = MakeSurface(0, 12);
  FrameAhead plainAhead, monitorsAhead;
  for (int32_t T : {100, 200}) {
    RecordingGl expected, actual;
    ASSERT_TRUE(DrawFrame(expected, expected, *plain, {T, T + 100}, plainAhead));
    ASSERT_TRUE(DrawFrame(actual, actual, *monitors, {T, T + 100}, one, monitorsAhead));
    EXPECT_EQ(actual.calls, expected.calls) << "T " << T;
  }
}

TEST(SaverFrame, MonitorsEndedAtTheMessagePointDoNotSwap) {
  const std::vector<Viewport> two = {{0, 0, 800, 600}, {800, 0, 0, 0}};
  auto surface = MakeSurface(1, 5);
  FrameAhead ahead;
  RecordingGl gl;
  gl.keepGoing = false;
  EXPECT_FALSE(DrawFrame(gl, gl, *surface, {100, 200}, two, ahead));
  ASSERT_FALSE(gl.calls.empty());
  EXPECT_EQ(gl.calls.back().name, "MessagePoint");
  EXPECT_FALSE(ahead.Holds(200));
  // A monitor without height is drawn with a height of 1, never a division by zero.
  const Call collapsed = {"Perspective", {45.0, 0.0, 1.0, 100.0}};
  EXPECT_NE(std::find(gl.calls.begin(), gl.calls.end(), collapsed), gl.calls.end());
}

}  // namespace
}  // namespace purunimo
