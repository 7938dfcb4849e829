// SPDX-License-Identifier: MIT
// The Linux programs' end signals, raised in this process: each of them ends a program, the
// others do not, and a continue after a stop is counted.
#include <gtest/gtest.h>

#include <csignal>

#include "posix/end_signals.h"

namespace purunimo {
namespace {

TEST(EndSignals, TermIntAndHupEachEndTheProgram) {
  CatchEndSignals();
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    ASSERT_EQ(raise(signal), 0);  // the process would end here if it were not caught
    EXPECT_TRUE(EndSignalled());
    EXPECT_EQ(EndSignal(), signal);
  }
}

TEST(EndSignals, AContinueIsCountedAndEndsNothing) {
  // Caught by a handler that counts, so that the end flag of another test cannot hide it.
  CatchEndSignals();
  const int before = Continuations();
  const int ended = EndSignal();
  ASSERT_EQ(raise(SIGCONT), 0);
  ASSERT_EQ(raise(SIGCONT), 0);
  EXPECT_EQ(Continuations(), before + 2);
  EXPECT_EQ(EndSignal(), ended);
}

int handled = 0;
void Handle(int signal) { handled = signal; }

TEST(EndSignals, AProgramsOwnHandlerTakesTheSameSignals) {
  CatchEndSignals(Handle);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    handled = 0;
    ASSERT_EQ(raise(signal), 0);
    EXPECT_EQ(handled, signal);
  }
  CatchEndSignals();  // back to the flag for the tests that follow
}

}  // namespace
}  // namespace purunimo
