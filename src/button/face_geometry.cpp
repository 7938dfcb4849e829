// SPDX-License-Identifier: MIT
// Face layout arithmetic: 16-bit twip values, the nine-slice pieces and the gradient.
#include "button/face_geometry.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace purunimo {

namespace {

// Turns a control's size into a complete drawing plan without drawing anything. PlanFace first
// stores the size in the caller's FaceMetrics through StoreInt16, then derives the edges, the
// eight pieces and the caption from those stored values, and rounds the results to pixels. The
// metrics outlive the call, so a size that does not fit leaves the earlier layout in force. The
// gradient is worked out separately, from the inner size in pixels and two colour texts.
constexpr int32_t kBand = 60;            // corner size and edge thickness
constexpr int32_t kPictureRight = 900;   // 960 - 60
constexpr int32_t kPictureBottom = 315;  // 375 - 60
// 960 - 2 * 60: what is left of the picture's width between its two corners.
constexpr int32_t kMiddleWidth = 840;
// 375 - 2 * 60, the same for its height.
constexpr int32_t kMiddleHeight = 255;

bool Fits16(int32_t v) {
  return v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max();
}

PixelRect ToPixels(const TwipRect& r, double twipsPerPixel = kTwipsPerPixel) {
  return {TwipsToFacePixels(r.x, twipsPerPixel), TwipsToFacePixels(r.y, twipsPerPixel),
          TwipsToFacePixels(r.width, twipsPerPixel), TwipsToFacePixels(r.height, twipsPerPixel)};
}

// The values arrive as 32-bit numbers so that one outside 16 bits can be noticed here instead of
// wrapping. A control 100 twips wide has an edge width of 100 - 120 = -20, so its top and bottom
// edges are not drawn; at exactly 120 the width is 0 and they are left out too. The rectangles are
// filled in either way, so a caller has to look at drawn.
FacePiece Piece(TwipRect dest, TwipRect source, double twipsPerPixel) {
  FacePiece piece;
  piece.dest = dest;
  piece.source = source;
  bool fits = true;
  for (int32_t v :
       {dest.x, dest.y, dest.width, dest.height, source.x, source.y, source.width, source.height}) {
    fits = fits && Fits16(v);
  }
  // Edges of a control narrower or lower than two bands would be mirrored copies;
  // they are left out and the corners alone are drawn.
  piece.drawn = fits && dest.width > 0 && dest.height > 0;
  piece.destPixels = ToPixels(dest, twipsPerPixel);
  piece.sourcePixels = ToPixels(source);
  return piece;
}

std::optional<int64_t> ParseHexText(std::string_view text) {
  // Needs at least one digit after the prefix, so "&H" alone is refused.
  if (text.size() < 3 || text[0] != '&' || (text[1] != 'H' && text[1] != 'h')) return std::nullopt;
  int64_t value = 0;
  for (char c : text.substr(2)) {
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else
      return std::nullopt;
    value = value * 16 + digit;
    // Checked after each digit, which keeps value small enough that the next multiplication by 16
    // cannot overflow 64 bits, however long the text.
    if (value > 0xFFFFFFFFll) return std::nullopt;
  }
  return value;
}

// Fills from the right and keeps the low 24 bits: 0xC becomes "00000C", and 0x1FFFFFF becomes
// "FFFFFF".
std::string SixDigitHex(int64_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex(6, '0');
  for (int i = 5; i >= 0; --i, value >>= 4) hex[i] = kDigits[value & 0xF];
  return hex;
}

}  // namespace

int32_t TwipsToFacePixels(double twips, double twipsPerPixel) {
  // For example, 100 twips at 15 per pixel is 6.67 and gives 7, while 37.5 twips is 2.5, a tie,
  // and gives 2.
  return static_cast<int32_t>(std::nearbyint(twips / twipsPerPixel));
}

bool StoreInt16(double value, int16_t& target) {
  double rounded = std::nearbyint(value);
  // Written as a negated range test so that NaN, which fails every comparison, is refused as well.
  // The test is on the rounded value: 32767.4 is stored as 32767, but 32767.5 rounds to 32768 and
  // is refused.
  if (!(rounded >= std::numeric_limits<int16_t>::min() &&
        rounded <= std::numeric_limits<int16_t>::max())) {
    return false;
  }
  target = static_cast<int16_t>(rounded);
  return true;
}

// "&HC6C5D7" splits into C6, C5 and D7, read as &HC600, &HC500 and &HD700: 50688, 50432 and 55040.
// Text that cannot be parsed gives three zeros.
std::array<uint16_t, 3> ChannelsFromColourText(std::string_view text) {
  std::array<uint16_t, 3> channels{};
  std::optional<int64_t> number = ParseHexText(text);
  if (!number) return channels;
  std::string hex = SixDigitHex(*number);
  for (size_t i = 0; i < 3; ++i) {
    // "&H" + pair + "00": the 8-bit value times 256, held in 16 bits.
    std::optional<int64_t> channel = ParseHexText("&H" + hex.substr(i * 2, 2) + "00");
    channels[i] = static_cast<uint16_t>(channel.value_or(0));
  }
  return channels;
}

std::array<GradientVertex, 2> GradientVertices(bool hotGradient, double innerWidthPixels,
                                               double innerHeightPixels) {
  // The hot gradient is the plain one with its two colours swapped.
  std::string_view top = hotGradient ? kGradientLavender : kGradientLight;
  std::string_view bottom = hotGradient ? kGradientLight : kGradientLavender;
  std::array<GradientVertex, 2> v{};
  auto topChannels = ChannelsFromColourText(top);
  auto bottomChannels = ChannelsFromColourText(bottom);
  v[0].red = topChannels[0], v[0].green = topChannels[1], v[0].blue = topChannels[2];
  v[1].red = bottomChannels[0], v[1].green = bottomChannels[1], v[1].blue = bottomChannels[2];
  // The last pixel inside, counted from 0: an inner width of 64 gives x = 63. Vertex 0 stays at
  // (0, 0).
  v[1].x = static_cast<int32_t>(std::nearbyint(innerWidthPixels - 1));
  v[1].y = static_cast<int32_t>(std::nearbyint(innerHeightPixels - 1));
  return v;
}

FacePlan PlanFace(FaceMetrics& m, double widthTwips, double heightTwips, double innerWidthPixels,
                  double innerHeightPixels, bool hotGradient, double twipsPerPixel) {
  StoreInt16(widthTwips, m.width);
  StoreInt16(heightTwips, m.height);
  // Derived from the stored width, not from widthTwips, so edge and width agree when a width is
  // refused. After a draw at 1500 twips, a width of 40000 keeps m.width at 1500 and the edge at
  // 1380.
  StoreInt16(static_cast<double>(m.width) - 2 * kBand, m.edgeWidth);
  StoreInt16(static_cast<double>(m.height) - 2 * kBand, m.edgeHeight);

  const int32_t w = m.width, h = m.height, ew = m.edgeWidth, eh = m.edgeHeight;
  const int32_t right = w - kBand, bottom = h - kBand;
  auto piece = [twipsPerPixel](TwipRect dest, TwipRect source) {
    return Piece(dest, source, twipsPerPixel);
  };
  FacePlan plan;
  // At 960 by 375 twips, the picture's own size, right is 900, bottom 315 and the edges 840 and
  // 255, so the pieces keep their source sizes. At other sizes only the edges stretch; the corners
  // stay 60 by 60.
  plan.pieces = {
      piece({1, 1, kBand, kBand}, {0, 0, kBand, kBand}),
      piece({kBand, 1, ew, kBand}, {kBand, 1, kMiddleWidth, kBand}),
      piece({right, 1, kBand, kBand}, {kPictureRight, 1, kBand, kBand}),
      piece({right, kBand, kBand, eh}, {kPictureRight, kBand, kBand, kMiddleHeight}),
      piece({right, bottom, kBand, kBand}, {kPictureRight, kPictureBottom, kBand, kBand}),
      piece({kBand, bottom, ew, kBand}, {kBand, kPictureBottom, kMiddleWidth, kBand}),
      piece({1, bottom, kBand, kBand}, {0, kPictureBottom, kBand, kBand}),
      piece({1, kBand, kBand, eh}, {1, kBand, kBand, kMiddleHeight}),
  };

  // 10 twips above the middle.
  StoreInt16((static_cast<double>(m.height) - kCaptionHeightTwips - 20) / 2, m.captionTop);
  // A height of 375 puts the top at (375 - 195 - 20) / 2 = 80. A height of 195 gives -10, so the
  // caption then starts above the control.
  plan.caption = {0, m.captionTop, m.width, kCaptionHeightTwips};
  plan.captionPixels = ToPixels(plan.caption, twipsPerPixel);
  plan.smooth = twipsPerPixel != kTwipsPerPixel;
  constexpr double kLongMax = std::numeric_limits<int32_t>::max();
  // Keeps the conversion to int32_t in GradientVertices within range, even after its subtraction
  // of 1. NaN fails the test too; the vertices then keep their zero defaults.
  plan.gradientDrawn =
      std::abs(innerWidthPixels) < kLongMax && std::abs(innerHeightPixels) < kLongMax;
  if (plan.gradientDrawn) {
    plan.vertices = GradientVertices(hotGradient, innerWidthPixels, innerHeightPixels);
  }
  return plan;
}

}  // namespace purunimo
