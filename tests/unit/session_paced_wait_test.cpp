// SPDX-License-Identifier: MIT
// The wait between frames of the Linux programs: what a host's readiness does to the pace,
// that no single wait is long, and that an end seen while waiting ends it.
#include <gtest/gtest.h>

#include <chrono>
#include <utility>
#include <vector>

#include "session/paced_wait.h"

namespace purunimo {
namespace {

using namespace std::chrono_literals;

// Answers from a script: each Handle takes the next readiness (none left: the saver ends).
struct ScriptedWaiter {
  explicit ScriptedWaiter(std::vector<FrameReadiness> s) : script(std::move(s)) {}
  std::vector<FrameReadiness> script;
  size_t at = 0;
  FrameReadiness now = FrameReadiness::kReady;
  std::vector<std::chrono::microseconds> waits;
  bool Handle() {
    if (at == script.size()) return false;
    now = script[at++];
    return true;
  }
  FrameReadiness Readiness() const { return now; }
  void Wait(std::chrono::microseconds longest) { waits.push_back(longest); }
};

TEST(PacedWait, TheFirstFrameAtOnceTheNextAfterTheDelayInShortWaits) {
  using R = FrameReadiness;
  FramePacer pacer(1h);
  ScriptedWaiter waiter({R::kReady});
  EXPECT_TRUE(WaitForFrameTime(pacer, waiter));
  EXPECT_TRUE(waiter.waits.empty());
  // An hour's delay is waited for in waits of at most kLongestWait, each after the input.
  waiter.script = {R::kReady, R::kReady, R::kReady};
  waiter.at = 0;
  EXPECT_FALSE(WaitForFrameTime(pacer, waiter));
  EXPECT_EQ(waiter.waits, std::vector<std::chrono::microseconds>(3, kLongestWait));
}

TEST(PacedWait, BusyKeepsThePaceUnseenStartsItAfresh) {
  using R = FrameReadiness;
  struct Case {
    const char* name;
    std::vector<FrameReadiness> script;
    bool started;  // a frame starts at once at the script's last ready
    size_t waits;
  };
  const Case cases[] = {
      // The compositor asked for no frame yet: the delay still holds after it has.
      {"busy, then ready", {R::kBusy, R::kBusy, R::kReady}, false, 3},
      // Nobody saw the last frame: the next one comes as soon as someone can.
      {"unseen, then ready", {R::kUnseen, R::kReady}, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FramePacer pacer(1h);
    pacer.Started(FramePacer::Clock::now());
    ScriptedWaiter waiter(c.script);
    EXPECT_EQ(WaitForFrameTime(pacer, waiter), c.started);
    EXPECT_EQ(waiter.waits.size(), c.waits);
    for (auto wait : waiter.waits) EXPECT_EQ(wait, kLongestWait);
  }
}

TEST(PacedWait, AShortDelayIsWaitedForWhole) {
  FramePacer pacer(20ms);
  pacer.Started(FramePacer::Clock::now());
  ScriptedWaiter waiter({FrameReadiness::kReady});
  EXPECT_FALSE(WaitForFrameTime(pacer, waiter));
  ASSERT_EQ(waiter.waits.size(), 1u);
  EXPECT_GT(waiter.waits[0], 0us);
  EXPECT_LE(waiter.waits[0], 20ms);
}

}  // namespace
}  // namespace purunimo
