// SPDX-License-Identifier: MIT
// The page's icons for a phone's or a browser's app list: the program icon's two lumps on
// an opaque ground, inside the middle four fifths that a masked (round or squircle) icon
// always shows.
#include "pictures.h"

namespace purunimo::assetgen {

RgbPicture PaintWebIcon(int size) {
  constexpr Rgb kGround{18, 32, 96};
  RgbPicture picture(size, size, kGround);
  const int inner = size * 4 / 5;
  const int offset = (size - inner) / 2;
  const RgbaPicture lumps = PaintIcon(inner);
  for (int y = 0; y < inner; ++y) {
    for (int x = 0; x < inner; ++x) {
      const Rgba p = lumps.At(x, y);
      picture.At(x + offset, y + offset) = Mix(kGround, {p.r, p.g, p.b}, p.a / 255.0);
    }
  }
  return picture;
}

}  // namespace purunimo::assetgen
