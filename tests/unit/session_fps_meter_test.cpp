// SPDX-License-Identifier: MIT
// The --fps figures on a clock the test drives: the corner's rate over each second, its
// texts, and the run's summary, with the time spent stopped left out of both.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>

#include "session/fps_meter.h"

namespace purunimo {
namespace {

using namespace std::chrono_literals;
using Clock = FpsMeter::Clock;

TEST(FpsMeter, TheCornerShowsEachSecondsRateAndTheSummaryTheRuns) {
  const Clock::time_point start{};
  FpsMeter meter(start + 2s);  // start-up before the first frame is no frame's time
  EXPECT_TRUE(meter.Frame(start + 3s, 2020, 0));
  EXPECT_EQ(meter.Lines(), (std::array<std::string, 2>{"FPS: 0.0", "Triangles: 2020"}));
  // Sixty frames in the next second, the last one 1 s after the first frame.
  for (int i = 1; i < 60; ++i) {
    EXPECT_FALSE(meter.Frame(start + 3s + i * 1s / 60, 2000 + i, 0));
  }
  EXPECT_TRUE(meter.Frame(start + 4s, 1999, 0));
  EXPECT_EQ(meter.Lines(), (std::array<std::string, 2>{"FPS: 60.0", "Triangles: 1999"}));
  EXPECT_EQ(meter.Summary(start + 6s, 0),
            "61 frames in 4.0 s: 15.2 frames per second, 1999 triangles in the last frame");
}

TEST(FpsMeter, TimeSpentStoppedCountsForNeitherFigure) {
  const Clock::time_point start{};
  FpsMeter meter(start);
  for (int i = 0; i <= 10; ++i) meter.Frame(start + i * 50ms, 100, 0);  // half a second
  // Stopped, and continued once: the gap since the last frame is no frame's time, so the
  // frames after it still fill the first second.
  const Clock::time_point resumed = start + 100s;
  EXPECT_FALSE(meter.Frame(resumed, 100, 1));
  for (int i = 1; i < 10; ++i) EXPECT_FALSE(meter.Frame(resumed + i * 50ms, 100, 1));
  EXPECT_TRUE(meter.Frame(resumed + 500ms, 100, 1));
  EXPECT_EQ(meter.Lines()[0], "FPS: 21.0");
  const std::string summary =
      "22 frames in 1.0 s: 22.0 frames per second, 100 triangles in the last frame";
  EXPECT_EQ(meter.Summary(resumed + 500ms, 1), summary);
  // Stopped again at the end, with no frame since: the summary leaves that out too.
  EXPECT_EQ(meter.Summary(resumed + 100s, 2), summary);
}

TEST(FpsMeter, ASummaryBeforeAnyFrame) {
  const Clock::time_point start{};
  const FpsMeter meter(start);
  EXPECT_EQ(meter.Summary(start, 0),
            "0 frames in 0.0 s: 0.0 frames per second, 0 triangles in the last frame");
}

}  // namespace
}  // namespace purunimo
