// SPDX-License-Identifier: MIT
// Drawing the dialog's backdrop into the picture boxes' persistent surfaces: the
// half-sine gradient over Pic_C and the strip's tiles over Pic_B.
#pragma once

#include <windows.h>

#include "dialog/picture_box_win32.h"

namespace purunimo {

// One line per gradient row across the whole surface, then shown.
void PaintGradient(PictureBox& box);

// Copies the whole strip to every tile position over box's outer size; clipped at
// the surface's edge. A missing strip draws nothing.
void TileBackdrop(PictureBox& box, HBITMAP strip);

}  // namespace purunimo
