// Screen units: the dialog and the button are laid out in twips, at a fixed 15 twips
// per pixel (the program does not scale with the screen's density).
#pragma once

namespace purunimo {

inline constexpr int kTwipsPerPixel = 15;

}  // namespace purunimo
