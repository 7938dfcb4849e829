// SPDX-License-Identifier: MIT
// The screen density this process sees, and pictures resampled for it. Where the system
// scales a program itself (DPI virtualisation) the process sees 96; elsewhere (an aware
// process, or Wine, which never virtualises) it sees the real density.
#pragma once

#include <windows.h>

#include "platform/win32/gdi.h"

namespace purunimo {

// LOGPIXELSY of the screen; 96 when it cannot be read.
int ScreenDpi();

// A copy of picture resampled smoothly (area averaging) to width x height, as a DIB
// section; null when the picture is missing or the copy cannot be made.
Bitmap ScaledPicture(HBITMAP picture, int width, int height);

}  // namespace purunimo
