// SPDX-License-Identifier: MIT
// Where Tab and Shift+Tab move the focus: the next control of the tab order that can take
// it, wrapping around at either end, as a form's keyboard interface does.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace purunimo {

// canFocus holds one entry per control of the tab order; current is the control that has
// the focus, if any. Without one, Tab starts at the first and Shift+Tab at the last.
// Nothing when no control can take the focus.
std::optional<size_t> NextTabStop(const std::vector<bool>& canFocus, std::optional<size_t> current,
                                  bool backward);

}  // namespace purunimo
