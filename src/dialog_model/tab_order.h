// SPDX-License-Identifier: MIT
// The dialog's tab order: the controls that take the focus (the scroll bars and the two
// buttons) in reading order, top to bottom and then left to right across the window.
#pragma once

#include <vector>

#include "dialog_model/dialog_layout.h"

namespace purunimo {

std::vector<ControlId> DialogTabOrder();

}  // namespace purunimo
