// SPDX-License-Identifier: MIT
// The dialog's 12 x 12 marks: an empty sunken box (off) and the same box holding a blue square
// (on).
#include "pictures.h"

namespace purunimo::assetgen {
namespace {

constexpr int kSize = 12;

void DrawSunkenFrame(RgbPicture& p) {
  // Two rings, lit from the upper left: dark above and left, light below and right.
  constexpr Rgb kOuterShadow{128, 128, 128}, kOuterLight{255, 255, 255};
  constexpr Rgb kInnerShadow{64, 64, 64}, kInnerLight{212, 208, 200};
  const int last = kSize - 1;
  for (int i = 0; i <= last; ++i) {
    p.At(i, 0) = p.At(0, i) = kOuterShadow;
    p.At(i, last) = p.At(last, i) = kOuterLight;
  }
  p.At(last, 0) = p.At(0, last) = kOuterShadow;
  for (int i = 1; i < last; ++i) {
    p.At(i, 1) = p.At(1, i) = kInnerShadow;
    p.At(i, last - 1) = p.At(last - 1, i) = kInnerLight;
  }
  p.At(last - 1, 1) = p.At(1, last - 1) = kInnerShadow;
}

}  // namespace

RgbPicture PaintMark(bool on) {
  RgbPicture p(kSize, kSize, Rgb{255, 255, 255});
  DrawSunkenFrame(p);
  if (!on) return p;
  // A 6 x 6 square one pixel inside the light interior, shaded from a light blue at its
  // upper left to a deep blue at its lower right.
  constexpr Rgb kLight{120, 170, 255}, kDeep{0, 40, 180};
  for (int y = 3; y <= 8; ++y) {
    for (int x = 3; x <= 8; ++x) p.At(x, y) = Mix(kLight, kDeep, double((x - 3) + (y - 3)) / 10.0);
  }
  return p;
}

}  // namespace purunimo::assetgen
