// Outer size and screen placement of the settings dialog, computed in twips.
#include "dialog/dialog_placement.h"

namespace purunimo {
namespace {

// No real screen comes near this; it keeps a nonsensical size from overflowing the twips.
constexpr int32_t kLargestScreen = 1 << 16;

int32_t ClampScreen(int32_t pixels) {
  return pixels < 0 ? 0 : (pixels > kLargestScreen ? kLargestScreen : pixels);
}

}  // namespace

int32_t TwipsToPixels(int32_t twips) { return twips / kTwipsPerPixel; }

DialogPlacement PlaceDialog(int32_t screenWidth, int32_t screenHeight) {
  const Rect& backdrop = Control(ControlId::PicC).twips;
  DialogPlacement placement;
  Rect& twips = placement.twips;
  twips.width = backdrop.width + kFrameExtraWidth * kTwipsPerPixel;
  twips.height = backdrop.height + kFrameExtraHeight * kTwipsPerPixel;
  // Whole pixels make whole twips, so the differences need no rounding of their own;
  // C++ integer division truncates toward zero, which a screen smaller than the
  // dialog relies on (a negative difference).
  int32_t spareWidth = ClampScreen(screenWidth) * kTwipsPerPixel - twips.width;
  int32_t spareHeight = ClampScreen(screenHeight) * kTwipsPerPixel - twips.height;
  twips.left = spareWidth / 2;
  twips.top = spareHeight / 3;
  placement.pixels = {TwipsToPixels(twips.left), TwipsToPixels(twips.top),
                      TwipsToPixels(twips.width), TwipsToPixels(twips.height)};
  return placement;
}

}  // namespace purunimo
