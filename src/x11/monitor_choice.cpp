// SPDX-License-Identifier: MIT
// The monitor list from XRandR, else Xinerama.
#include "x11/monitor_choice.h"

namespace purunimo {

std::vector<ScreenRect> ChooseMonitors(std::span<const ScreenRect> randr,
                                       std::span<const ScreenRect> xinerama) {
  const auto chosen = xinerama.size() > randr.size() ? xinerama : randr;
  return {chosen.begin(), chosen.end()};
}

}  // namespace purunimo
