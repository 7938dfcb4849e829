// SPDX-License-Identifier: MIT
// The six 64 x 25 button state pictures: a rounded dark-blue frame on a beige surround.
// Only their outer four pixels reach the screen, so the detail is concentrated there.
#include <array>

#include "pictures.h"

namespace purunimo::assetgen {
namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 25;

constexpr Rgb kSurround{236, 233, 216};
constexpr Rgb kFrame{0, 60, 116};
constexpr Rgb kInterior{243, 243, 238};
constexpr Rgb kInteriorBottom{214, 208, 197};
constexpr Rgb kDisabledFrame{201, 199, 186};
constexpr Rgb kDisabledInterior{245, 244, 234};
constexpr Rgb kSunkenTop{208, 203, 191};

// A glow two pixels wide just inside the frame; the outer ring is the stronger one.
struct Glow {
  Rgb topOuter, topInner;
  Rgb sideTop, sideMiddle, sideBottom;
  Rgb bottomOuter, bottomInner;
};

constexpr Glow kWarmGlow{{255, 240, 207}, {254, 226, 165}, {253, 216, 137}, {248, 179, 48},
                         {236, 160, 20},  {229, 151, 0},   {248, 179, 48}};
constexpr Glow kCoolGlow{{206, 231, 255}, {188, 212, 246}, {188, 212, 246}, {137, 173, 228},
                         {116, 142, 234}, {105, 130, 238}, {137, 173, 228}};

struct Box {
  int left, top, right, bottom;  // inclusive frame coordinates
};

void FillInterior(RgbPicture& p, const Box& box, auto colourAtRow) {
  for (int y = box.top + 1; y < box.bottom; ++y) {
    for (int x = box.left + 1; x < box.right; ++x) p.At(x, y) = colourAtRow(y);
  }
}

// Raised face: flat near-white that darkens over the last rows above the bottom edge.
Rgb RaisedRow(const Box& box, int y) {
  static constexpr std::array<double, 4> kRamp{1.0, 0.6, 0.3, 0.12};
  int fromBottom = box.bottom - 1 - y;
  if (fromBottom < int(kRamp.size())) return Mix(kInterior, kInteriorBottom, kRamp[fromBottom]);
  return kInterior;
}

// Sunken face: darkest under the top edge, lightening downwards.
Rgb SunkenRow(const Box& box, int y) {
  static constexpr std::array<Rgb, 4> kTopRows{kSunkenTop, Rgb{220, 216, 206}, Rgb{229, 226, 218},
                                               Rgb{235, 233, 227}};
  int fromTop = y - box.top - 1;
  if (fromTop < int(kTopRows.size())) return kTopRows[fromTop];
  double t = double(fromTop - 4) / double(box.bottom - box.top - 6);
  return Mix(Rgb{239, 239, 233}, kInterior, std::min(t, 1.0));
}

void DrawFrame(RgbPicture& p, const Box& box, Rgb frame, Rgb outside) {
  for (int x = box.left; x <= box.right; ++x) p.At(x, box.top) = p.At(x, box.bottom) = frame;
  for (int y = box.top; y <= box.bottom; ++y) p.At(box.left, y) = p.At(box.right, y) = frame;
  // Softened corners: the corner pixel mostly shows the surround, its two neighbours on
  // the frame a little, and the pixel diagonally inside takes some of the frame colour.
  const std::array<std::array<int, 4>, 4> corners{{{box.left, box.top, 1, 1},
                                                   {box.right, box.top, -1, 1},
                                                   {box.left, box.bottom, 1, -1},
                                                   {box.right, box.bottom, -1, -1}}};
  for (const auto& [x, y, dx, dy] : corners) {
    p.At(x, y) = Mix(frame, outside, 0.65);
    p.At(x + dx, y) = Mix(frame, outside, 0.2);
    p.At(x, y + dy) = Mix(frame, outside, 0.2);
    p.At(x + dx, y + dy) = Mix(p.At(x + dx, y + dy), frame, 0.35);
  }
}

void DrawGlow(RgbPicture& p, const Box& box, const Glow& glow) {
  const int top = box.top + 1, bottom = box.bottom - 1;
  const int left = box.left + 1, right = box.right - 1;
  for (int y = top + 2; y <= bottom - 2; ++y) {
    double t = double(y - (top + 2)) / double((bottom - 2) - (top + 2));
    Rgb side = t < 0.5 ? Mix(glow.sideTop, glow.sideMiddle, t * 2)
                       : Mix(glow.sideMiddle, glow.sideBottom, t * 2 - 1);
    p.At(left, y) = p.At(right, y) = side;
    p.At(left + 1, y) = p.At(right - 1, y) = Mix(side, p.At(left + 2, y), 0.45);
  }
  for (int x = left; x <= right; ++x) {
    p.At(x, top) = glow.topOuter;
    p.At(x, top + 1) = glow.topInner;
    p.At(x, bottom) = glow.bottomOuter;
    p.At(x, bottom - 1) = glow.bottomInner;
  }
}

}  // namespace

RgbPicture PaintButton(ButtonLook look) {
  RgbPicture p(kWidth, kHeight, kSurround);
  const Box normal{0, 0, kWidth - 1, kHeight - 1};
  switch (look) {
    case ButtonLook::Disable:
      FillInterior(p, normal, [](int) { return kDisabledInterior; });
      DrawFrame(p, normal, kDisabledFrame, kSurround);
      return p;
    case ButtonLook::Pressed: {
      const Box in{1, 1, kWidth - 2, kHeight - 2};
      FillInterior(p, in, [&](int y) { return SunkenRow(in, y); });
      // The shadow of the sunken face also falls along the left inner edge.
      for (int y = in.top + 1; y < in.bottom; ++y) {
        p.At(in.left + 1, y) = Mix(p.At(in.left + 1, y), kSunkenTop, 0.5);
      }
      DrawFrame(p, in, kFrame, kSurround);
      return p;
    }
    case ButtonLook::HighLight:
    case ButtonLook::HighLightSelect:
    case ButtonLook::Selected:
    case ButtonLook::Normal:
      break;
  }
  FillInterior(p, normal, [&](int y) { return RaisedRow(normal, y); });
  if (look == ButtonLook::Selected) DrawGlow(p, normal, kCoolGlow);
  if (look == ButtonLook::HighLight || look == ButtonLook::HighLightSelect) {
    DrawGlow(p, normal, kWarmGlow);
  }
  DrawFrame(p, normal, kFrame, kSurround);
  return p;
}

}  // namespace purunimo::assetgen
