// SPDX-License-Identifier: MIT
// The Linux hack's frame pace on a clock the test moves: the next frame starts no earlier
// than the delay after the previous start, never earlier to catch up, and at once after a
// pause or without a delay.
#include <gtest/gtest.h>

#include "session/frame_pacer.h"

namespace purunimo {
namespace {

using std::chrono::microseconds;

FramePacer::Clock::time_point At(long long us) {
  return FramePacer::Clock::time_point(microseconds(us));
}

TEST(FramePacer, WaitsFromEachFramesActualStart) {
  struct Step {
    long long askAt;     // the host asks how long to wait
    long long expected;  // the wait it gets
    long long startAt;   // the frame then starts (after the wait, perhaps late)
  };
  // Delay 16667: a fast frame waits out the rest, a slow one waits nothing, and a late
  // wake-up pushes the next frame back rather than letting it in early.
  const Step steps[] = {
      {1000, 0, 1000},        // the first frame at once
      {6000, 11667, 17667},   // drawn in 5 ms: the rest of the delay
      {40000, 0, 40000},      // drawn in 22 ms: no wait
      {41000, 15667, 60000},  // woke 3.3 ms late
      {60001, 16666, 76667},  // so the next is due 16667 after 60000, not 56667
  };
  FramePacer pacer(microseconds(16667));
  for (const Step& step : steps) {
    SCOPED_TRACE(step.askAt);
    EXPECT_EQ(pacer.Remaining(At(step.askAt)), microseconds(step.expected));
    pacer.Started(At(step.startAt));
  }
}

TEST(FramePacer, NoDelayAndPausesNeverWait) {
  FramePacer unpaced(microseconds(0));
  unpaced.Started(At(5));
  EXPECT_EQ(unpaced.Remaining(At(5)), microseconds(0));

  FramePacer paced(microseconds(100000));
  paced.Started(At(0));
  EXPECT_EQ(paced.Remaining(At(1)), microseconds(99999));
  paced.Reset();  // a window that could not be seen is shown again
  EXPECT_EQ(paced.Remaining(At(1)), microseconds(0));
}

}  // namespace
}  // namespace purunimo
