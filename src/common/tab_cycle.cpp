// SPDX-License-Identifier: MIT
// The walk through the tab order behind NextTabStop.
#include "common/tab_cycle.h"

namespace purunimo {

std::optional<size_t> NextTabStop(const std::vector<bool>& canFocus, std::optional<size_t> current,
                                  bool backward) {
  const size_t count = canFocus.size();
  if (count == 0) return std::nullopt;
  // Without a current control, start just outside the order so the first step lands on
  // its first (or, backwards, its last) entry.
  size_t at = current && *current < count ? *current : (backward ? 0 : count - 1);
  for (size_t step = 0; step < count; ++step) {
    at = backward ? (at + count - 1) % count : (at + 1) % count;
    if (canFocus[at]) return at;
  }
  return std::nullopt;
}

}  // namespace purunimo
