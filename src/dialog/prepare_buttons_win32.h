// SPDX-License-Identifier: MIT
// PrepareButtons: Initialize, or enable and disable, every Command button on a window.
#pragma once

#include <windows.h>

namespace purunimo {

// Walks all of window's descendants; for each Command button: initialise is true ->
// Initialize; otherwise Enabled = enable. Other windows are left alone.
void PrepareButtons(HWND window, bool initialise, bool enable);

}  // namespace purunimo
