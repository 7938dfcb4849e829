// SPDX-License-Identifier: MIT
// Which list of monitors a window over all of them follows on X, where two extensions
// may each give one.
#pragma once

#include <span>
#include <vector>

#include "session/monitor_layout.h"

namespace purunimo {

// XRandR's monitor list, unless Xinerama lists more heads: a server whose real Xinerama
// splits the screen (a nested Xephyr with +xinerama) has a RandR that sees only one of
// them. Nothing when both are empty: the layout then takes the whole screen.
std::vector<ScreenRect> ChooseMonitors(std::span<const ScreenRect> randr,
                                       std::span<const ScreenRect> xinerama);

}  // namespace purunimo
