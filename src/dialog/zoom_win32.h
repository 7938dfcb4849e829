// SPDX-License-Identifier: MIT
// The caption zoom that opens the settings dialog out of the pointer's position and
// closes it back into the same point.
#pragma once

#include <windows.h>

#include <cstdint>

#include "dialog/dialog_platform_win32.h"

namespace purunimo {

// Where the pointer was when the dialog loaded; both zooms use it.
extern int16_t ZoomOriginX;
extern int16_t ZoomOriginY;

// Reads the pointer position into ZoomOriginX/Y (both 0 when it cannot be read).
void SaveZoomOrigin(DialogPlatform& platform);

void ZoomOpen(HWND window, DialogPlatform& platform);
void ZoomClose(HWND window, DialogPlatform& platform);

}  // namespace purunimo
