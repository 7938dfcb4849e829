// SPDX-License-Identifier: MIT
// Tab and Shift+Tab: the dialog's reading order, and the wrapping walk through an order
// that skips controls unable to take the focus.
#include <gtest/gtest.h>

#include "common/tab_cycle.h"
#include "dialog_model/tab_order.h"

namespace purunimo {
namespace {

using enum ControlId;

// Pins keyboard movement through the dialog in two parts. DialogTabOrder gives the sequence of
// controls, and NextTabStop walks a sequence given as one can-focus flag for each place. The walk
// knows places, not control ids, so the flags have to be listed in the tab order for its answer to
// name the right control.
TEST(DialogTabOrder, BarsTopToBottomThenTheButtonsLeftToRight) {
  const std::vector<ControlId> expected = {HSGridSize, HSFast, HSRadius0, HSRadius1,
                                           HSRadius2,  CmdCan, CmdOK};
  EXPECT_EQ(DialogTabOrder(), expected);
}

// An empty current means that nothing has the focus, an empty next that nothing can take it. With
// flags true, false, true, a step forward from 0 passes over 1 and lands on 2.
TEST(TabCycle, StepsWrapAndSkip) {
  const std::vector<bool> all(3, true), middleOff = {true, false, true};
  const struct {
    const char* name;
    std::vector<bool> canFocus;
    std::optional<size_t> current;
    bool backward;
    std::optional<size_t> next;
  } cases[] = {
      {"tab from nothing: the first", all, std::nullopt, false, 0},
      {"shift+tab from nothing: the last", all, std::nullopt, true, 2},
      {"tab", all, 0, false, 1},
      {"tab wraps at the end", all, 2, false, 0},
      {"shift+tab wraps at the start", all, 0, true, 2},
      {"skips one that cannot take it", middleOff, 0, false, 2},
      {"skips it backwards too", middleOff, 2, true, 0},
      {"a current one unable to take it still moves on", middleOff, 1, false, 2},
      {"the only one keeps the focus", {false, true, false}, 1, false, 1},
      {"a first one unable to take it", {false, true, true}, std::nullopt, false, 1},
      {"a current one beyond the order counts as none", all, 7, false, 0},
      {"none can take it", {false, false}, 0, false, std::nullopt},
      {"an empty order", {}, std::nullopt, true, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NextTabStop(c.canFocus, c.current, c.backward), c.next) << c.name;
  }
}

}  // namespace
}  // namespace purunimo
