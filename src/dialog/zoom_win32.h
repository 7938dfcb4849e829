// SPDX-License-Identifier: MIT
// The caption zoom that opens the settings dialog out of the pointer's position and
// closes it back into the same point.
#pragma once

#include <windows.h>

#include <cstdint>

namespace purunimo {

// Where the pointer was when the dialog loaded; both zooms use it.
extern int16_t ZoomOriginX;
extern int16_t ZoomOriginY;

// Reads the pointer position into ZoomOriginX/Y (both 0 when it cannot be read).
void SaveZoomOrigin();

void ZoomOpen(HWND window);
void ZoomClose(HWND window);

}  // namespace purunimo
