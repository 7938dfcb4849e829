// SPDX-License-Identifier: MIT
// Outer size and screen placement of the settings dialog.
#include "dialog_model/dialog_placement.h"

namespace purunimo {
namespace {

// No real screen comes near this; it keeps a nonsensical size from overflowing.
constexpr int32_t kLargestScreen = 1 << 16;

int32_t ClampScreen(int32_t pixels) {
  return pixels < 0 ? 0 : (pixels > kLargestScreen ? kLargestScreen : pixels);
}

}  // namespace

DialogPlacement PlaceDialog(int32_t screenWidth, int32_t screenHeight, const DialogScale& scale) {
  return PlaceDialog(screenWidth, screenHeight, scale,
                     PixelsAtDpi(Control(ControlId::PicC), scale.dpi));
}

DialogPlacement PlaceDialog(int32_t screenWidth, int32_t screenHeight, const DialogScale& scale,
                            const Rect& backdrop) {
  DialogPlacement placement;
  Rect& outer = placement.pixels;
  outer.width = backdrop.width + scale.frameWidth;
  outer.height = backdrop.height + scale.frameHeight;
  // The design divides the spare room in twips and truncates the twips to pixels; in whole
  // pixels that gives the same numbers. C++ integer division truncates toward zero, which
  // a screen smaller than the dialog relies on (a negative difference).
  outer.left = (ClampScreen(screenWidth) - outer.width) / 2;
  outer.top = (ClampScreen(screenHeight) - outer.height) / 3;
  return placement;
}

}  // namespace purunimo
