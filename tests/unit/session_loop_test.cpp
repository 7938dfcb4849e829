// SPDX-License-Identifier: MIT
// The frame loop: time steps, wrap at the 32-bit limit, stopping at a message point,
// and a second activation that must not nest a loop.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "session/frame_loop.h"

namespace purunimo {
namespace {

struct FakeHost {
  FrameLoop* loop = nullptr;
  std::vector<int32_t> frames;
  int pumps = 0;
  std::function<void(FakeHost&)> onPump;
  std::function<bool(FakeHost&)> onDraw;

  void PumpMessages() {
    ++pumps;
    if (onPump) onPump(*this);
  }
  bool DrawFrame(int32_t t) {
    frames.push_back(t);
    return onDraw ? onDraw(*this) : true;
  }
};

TEST(SaverLoop, TimeAdvancesBeforeEveryFrame) {
  struct Case {
    int32_t start;
    int16_t speed;
    std::vector<int32_t> frames;
  };
  const Case cases[] = {
      {0, 100, {100, 200, 300}},
      {0, -50, {-50, -100, -150}},  // a negative speed runs the time backwards
      {0, 0, {0, 0, 0}},
      // At the limit the counter wraps instead of failing.
      {INT32_MAX - 150, 100, {INT32_MAX - 50, INT32_MIN + 49, INT32_MIN + 149}},
      {INT32_MIN + 10, -300, {INT32_MAX - 289, INT32_MAX - 589, INT32_MAX - 889}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "start " << c.start << " speed " << c.speed);
    FrameLoop loop;
    loop.TimeCounter = c.start;
    FakeHost host;
    host.onDraw = [&](FakeHost& h) {
      if (h.frames.size() == 3) loop.Stop();
      return true;
    };
    loop.Run(host, c.speed);
    EXPECT_EQ(host.frames, c.frames);
    EXPECT_EQ(loop.TimeCounter, c.frames.back());
    EXPECT_FALSE(loop.Running);
    EXPECT_FALSE(loop.Looping());
  }
}

TEST(SaverLoop, StopAtTheMessagePointDrawsNothingMore) {
  FrameLoop loop;
  FakeHost host;
  host.onPump = [&](FakeHost& h) {
    if (h.pumps == 2) loop.Stop();  // e.g. the window was closed from outside
  };
  loop.Run(host, 100);
  EXPECT_EQ(host.frames, (std::vector<int32_t>{100}));
  EXPECT_EQ(host.pumps, 2);
}

TEST(SaverLoop, FrameThatEndsTheSaverEndsTheLoop) {
  FrameLoop loop;
  FakeHost host;
  host.onDraw = [](FakeHost&) { return false; };
  loop.Run(host, 100);
  EXPECT_EQ(host.frames.size(), 1u);
  EXPECT_FALSE(loop.Looping());
}

TEST(SaverLoop, SecondActivationDoesNotNest) {
  FrameLoop loop;
  FakeHost host;
  int nestedFrames = -1;
  host.onPump = [&](FakeHost& h) {
    if (h.pumps == 2) {
      // Activated again while looping: the activation runs the loop, which must return at once.
      FakeHost inner;
      loop.Run(inner, 100);
      nestedFrames = int(inner.frames.size());
    }
    if (h.pumps == 3) loop.Stop();
  };
  loop.Run(host, 100);
  EXPECT_EQ(nestedFrames, 0);
  EXPECT_EQ(host.frames, (std::vector<int32_t>{100, 200}));

  // Once the loop has returned, a new activation may run it again, going on in time.
  host = FakeHost{};
  host.onDraw = [&](FakeHost&) {
    loop.Stop();
    return true;
  };
  loop.Run(host, 100);
  EXPECT_EQ(host.frames, (std::vector<int32_t>{400}));  // 300 was stepped to, then stopped
}

}  // namespace
}  // namespace purunimo
