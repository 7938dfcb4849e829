// SPDX-License-Identifier: MIT
// Geometry of one button face in twips and pixels: the eight border pieces cut from
// a 64x25 state picture, the caption's place and the two gradient vertices.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "common/units.h"

namespace purunimo {

inline constexpr int16_t kCaptionHeightTwips = 195;

// Twips to pixels, rounded to nearest, ties to even; at 15 twips a pixel unless told.
int32_t TwipsToFacePixels(double twips, double twipsPerPixel = kTwipsPerPixel);

// Stores the value rounded to nearest (ties to even) when it fits in 16 bits;
// otherwise the target keeps what it held.
bool StoreInt16(double value, int16_t& target);

struct TwipRect {
  int32_t x = 0, y = 0, width = 0, height = 0;
};

struct PixelRect {
  int32_t x = 0, y = 0, width = 0, height = 0;
};

struct FacePiece {
  bool drawn = false;  // false when a value does not fit 16 bits or the size is not positive
  TwipRect dest, source;
  PixelRect destPixels;    // on the screen, at its twips per pixel
  PixelRect sourcePixels;  // in the 64 x 25 picture, whose pixels are always 15 twips
};

// The values that survive from one draw to the next: a width or height that does not
// fit keeps the previous draw's value (zero before the first draw).
struct FaceMetrics {
  int16_t width = 0, height = 0;
  int16_t edgeWidth = 0, edgeHeight = 0;  // width - 120, height - 120
  int16_t captionTop = 0;
};

struct GradientVertex {
  int32_t x = 0, y = 0;
  uint16_t red = 0, green = 0, blue = 0, alpha = 0;
};

struct FacePlan {
  std::array<FacePiece, 8> pieces;  // drawing order: corners and edges clockwise from top-left
  TwipRect caption;                 // left, top, width; height stays the label's own
  PixelRect captionPixels;
  bool gradientDrawn = true;               // false when a vertex falls outside 32 bits
  std::array<GradientVertex, 2> vertices;  // vertex 0 top colour, vertex 1 bottom colour
  // The fill names vertex 1 as upper-left and vertex 0 as lower-right.
  uint32_t upperLeft = 1, lowerRight = 0;
  // At another density than 96 dpi the corners are scaled too: then every piece is
  // resampled smoothly instead of copied pixel for pixel.
  bool smooth = false;
};

// Updates the metrics from the control's size in twips and lays out the face, for a screen
// of twipsPerPixel (15 at 96 dpi).
FacePlan PlanFace(FaceMetrics& metrics, double widthTwips, double heightTwips,
                  double innerWidthPixels, double innerHeightPixels, bool hotGradient,
                  double twipsPerPixel = kTwipsPerPixel);

// Gradient colour texts, read as RRGGBB.
inline constexpr std::string_view kGradientLight = "&HFFFFFF";
inline constexpr std::string_view kGradientLavender = "&HC6C5D7";

// The three 16-bit channels (8-bit value times 256) of a colour text such as "&HC6C5D7".
std::array<uint16_t, 3> ChannelsFromColourText(std::string_view text);

std::array<GradientVertex, 2> GradientVertices(bool hotGradient, double innerWidthPixels,
                                               double innerHeightPixels);

}  // namespace purunimo
