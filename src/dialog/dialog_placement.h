// Where the settings dialog goes on the screen and how big its frame is: the client
// backdrop plus the fixed frame and caption, centred across and a third of the way down.
#pragma once

#include <cstdint>

#include "dialog/dialog_layout.h"

namespace purunimo {

// Room that the fixed single frame and the caption bar add around the backdrop, in pixels.
inline constexpr int32_t kFrameExtraWidth = 6;
inline constexpr int32_t kFrameExtraHeight = 25;

struct DialogPlacement {
  Rect twips;   // outer window rectangle in twips, on the screen
  Rect pixels;  // the same in pixels, as handed to the platform
};

// Computes the outer rectangle for a screen of the given size in pixels (a negative
// size counts as 0, one beyond 65536 as 65536).
DialogPlacement PlaceDialog(int32_t screenWidth, int32_t screenHeight);

// Twips to pixels as the platform takes a window position: truncated toward zero.
int32_t TwipsToPixels(int32_t twips);

}  // namespace purunimo
