// SPDX-License-Identifier: MIT
// Where the settings dialog goes on the screen and how big its frame is: the client
// backdrop plus the fixed frame and caption, centred across and a third of the way down.
#pragma once

#include <cstdint>

#include "dialog_model/dialog_layout.h"

namespace purunimo {

// Room that the fixed single frame and the caption bar add around the backdrop, in pixels,
// at 96 dpi.
inline constexpr int32_t kFrameExtraWidth = 6;
inline constexpr int32_t kFrameExtraHeight = 25;

// The density the dialog is laid out at and the room its frame takes there: at 96 dpi the
// design's 6 by 25 pixels; elsewhere what the system's frame and caption take at that
// density (the caption bar does not grow in proportion).
struct DialogScale {
  int dpi = kStandardDpi;
  int32_t frameWidth = kFrameExtraWidth, frameHeight = kFrameExtraHeight;
};

struct DialogPlacement {
  Rect pixels;  // outer window rectangle on the screen, as handed to the platform
};

// Computes the outer rectangle for a screen of the given size in pixels (a negative
// size counts as 0, one beyond 65536 as 65536): the backdrop at the scale's density plus
// its frame, left at half the spare width and top at a third of the spare height, each
// truncated toward zero.
DialogPlacement PlaceDialog(int32_t screenWidth, int32_t screenHeight,
                            const DialogScale& scale = {});
// The same for a backdrop of another size (one grown for the words of its language).
DialogPlacement PlaceDialog(int32_t screenWidth, int32_t screenHeight, const DialogScale& scale,
                            const Rect& backdrop);

}  // namespace purunimo
