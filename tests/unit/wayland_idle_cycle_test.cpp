// SPDX-License-Identifier: MIT
// The idle mode's course, event by event: shown when idle, hidden when the user is back or
// the saver ended by itself, and over (with its status) at an end signal or a loss, which
// nothing after undoes.
#include <gtest/gtest.h>

#include <vector>

#include "wayland/idle_cycle.h"

namespace purunimo {
namespace {

using E = IdleEvent;
using P = IdlePhase;

TEST(WaylandIdleCycle, FollowsTheMonitorAndTheSaver) {
  struct Case {
    const char* what;
    std::vector<E> events;
    std::vector<P> phases;  // after each event
    int status;
  } cases[] = {
      {"idle, back, idle again",
       {E::kIdle, E::kActive, E::kIdle},
       {P::kShowing, P::kWaiting, P::kShowing},
       0},
      // The monitor also sees the key that ended the saver, and tells it afterwards.
      {"a key ends the showing, then the monitor sees it",
       {E::kIdle, E::kSaverEnded, E::kActive},
       {P::kShowing, P::kWaiting, P::kWaiting},
       0},
      {"activity while waiting changes nothing", {E::kActive}, {P::kWaiting}, 0},
      {"idle told twice: still one showing", {E::kIdle, E::kIdle}, {P::kShowing, P::kShowing}, 0},
      {"a signal while waiting", {E::kEndSignal}, {P::kOver}, 0},
      {"a signal while showing, idle after it",
       {E::kIdle, E::kEndSignal, E::kIdle},
       {P::kShowing, P::kOver, P::kOver},
       0},
      {"the monitor or the compositor gone", {E::kIdle, E::kLost}, {P::kShowing, P::kOver}, 1},
      {"a signal after a loss keeps its status",
       {E::kLost, E::kEndSignal},
       {P::kOver, P::kOver},
       1},
  };
  for (const Case& c : cases) {
    IdleCycle cycle;
    EXPECT_EQ(cycle.Phase(), P::kWaiting) << c.what;
    std::vector<P> phases;
    for (const E event : c.events) phases.push_back(cycle.On(event));
    EXPECT_EQ(phases, c.phases) << c.what;
    EXPECT_EQ(cycle.Phase(), c.phases.back()) << c.what;
    if (cycle.Phase() == P::kOver) {
      EXPECT_EQ(cycle.Status(), c.status) << c.what;
    }
  }
}

}  // namespace
}  // namespace purunimo
