// SPDX-License-Identifier: MIT
// Screen units: the dialog and the button are laid out in twips, 1440 to the inch, so
// 15 twips per pixel at the standard 96 dots per inch. At any other density the process
// sees (where the system does not scale the program itself) the same twips give
// proportionally more or fewer pixels.
#pragma once

#include <cstdint>

namespace purunimo {

inline constexpr int kTwipsPerPixel = 15;
inline constexpr int kStandardDpi = 96;
inline constexpr int kTwipsPerInch = 1440;

// Twips to pixels at a density: twips x dpi / 1440, to the nearest pixel, ties to the even
// one (exact, in integers). At 96 dpi a multiple of 15 twips is its exact pixel count. A
// density that is not positive counts as 96.
constexpr int32_t TwipsToPixelsAtDpi(int32_t twips, int dpi) {
  if (dpi <= 0) dpi = kStandardDpi;
  const int64_t scaled = int64_t{twips} * dpi;
  const int64_t magnitude = scaled < 0 ? -scaled : scaled;
  int64_t whole = magnitude / kTwipsPerInch;
  const int64_t rest = magnitude % kTwipsPerInch;
  if (2 * rest > kTwipsPerInch || (2 * rest == kTwipsPerInch && whole % 2 != 0)) ++whole;
  return static_cast<int32_t>(scaled < 0 ? -whole : whole);
}

// 15 at 96 dpi, 10 at 144.
constexpr double TwipsPerPixelAtDpi(int dpi) {
  return double(kTwipsPerInch) / double(dpi <= 0 ? kStandardDpi : dpi);
}

}  // namespace purunimo
