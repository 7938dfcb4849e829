// Screen units of the windowing layer: the program lays dialogs out in twips.
#pragma once

namespace purunimo {

inline constexpr int kTwipsPerPixel = 15;

}  // namespace purunimo
