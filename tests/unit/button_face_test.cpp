// SPDX-License-Identifier: MIT
// Face layout of the button: the nine-slice pieces in twips and pixels, 16-bit
// overflow, the caption's place and the gradient's colours and vertices.
#include <gtest/gtest.h>

#include "button/command.h"
#include "button/face_geometry.h"
#include "button_fake_host.h"

namespace purunimo {
namespace {

struct Px {
  int x, y, w, h;
};

void ExpectPx(const PixelRect& r, Px e) {
  EXPECT_EQ(r.x, e.x);
  EXPECT_EQ(r.y, e.y);
  EXPECT_EQ(r.width, e.w);
  EXPECT_EQ(r.height, e.h);
}

TEST(ButtonFace, NineSlicePiecesOfTheDialogButtons) {
  struct Case {
    double w, h;
    int edgeTwips, edgePx, rightPx;
  };
  // At 15 twips a pixel, 975 x 375 twips are 65 x 25 pixels. Corners take 4 pixels on each side,
  // which leaves 65 - 8 = 57 for the edge and puts the right column at 61. In twips the corners
  // take 60 each: 975 - 120 = 855.
  for (Case k : {Case{975, 375, 855, 57, 61}, Case{1035, 375, 915, 61, 65}}) {
    FaceMetrics m;
    // PlanFace returns the plan and also stores its twip values in m, so both are checked after
    // the one call.
    FacePlan plan = PlanFace(m, k.w, k.h, k.w / 15, k.h / 15, false);
    EXPECT_EQ(m.edgeWidth, k.edgeTwips);
    EXPECT_EQ(m.edgeHeight, 255);
    EXPECT_EQ(m.captionTop, 80);
    EXPECT_EQ(plan.pieces[1].dest.width, k.edgeTwips);
    // Pieces run clockwise from the top left corner, so even indexes are corners and odd ones are
    // edges.
    const Px dest[8] = {{0, 0, 4, 4},          {4, 0, k.edgePx, 4},   {k.rightPx, 0, 4, 4},
                        {k.rightPx, 4, 4, 17}, {k.rightPx, 21, 4, 4}, {4, 21, k.edgePx, 4},
                        {0, 21, 4, 4},         {0, 4, 4, 17}};
    // The source pieces are the same for both widths, as they are cut from one 64 x 25 picture: 64
    // - 8 = 56 and 25 - 8 = 17 between the corners.
    const Px source[8] = {{0, 0, 4, 4},   {4, 0, 56, 4},  {60, 0, 4, 4}, {60, 4, 4, 17},
                          {60, 21, 4, 4}, {4, 21, 56, 4}, {0, 21, 4, 4}, {0, 4, 4, 17}};
    for (int i = 0; i < 8; ++i) {
      SCOPED_TRACE("width " + std::to_string(k.w) + " piece " + std::to_string(i + 1));
      EXPECT_TRUE(plan.pieces[i].drawn);
      ExpectPx(plan.pieces[i].destPixels, dest[i]);
      ExpectPx(plan.pieces[i].sourcePixels, source[i]);
    }
    // The caption spans the full width. Its top of 80 twips is 5.33 pixels, rounded to 5.
    ExpectPx(plan.captionPixels, {0, 5, int(k.w / 15), 13});
    EXPECT_EQ(plan.caption.y, 80);
  }
}

TEST(ButtonFace, AtOtherDensitiesThePiecesAndCaptionScaleAndThePictureDoesNot) {
  // Cmd_OK at 144 dpi, 10 twips a pixel: 98 x 38 pixels are 980 x 380 twips. The bands
  // grow to 6 pixels and the caption to 19.5 -> 20 (ties to even, as its top's 82.5 twips);
  // the pieces are still cut from the 64 x 25 picture, so they are resampled.
  FaceMetrics m;
  // The last argument is the twips per pixel. A 60-twip corner becomes 6 pixels, leaving 98 - 12 =
  // 86 and 38 - 12 = 26 for the edges.
  FacePlan plan = PlanFace(m, 980, 380, 98, 38, false, 10.0);
  const Px dest[8] = {{0, 0, 6, 6},   {6, 0, 86, 6},  {92, 0, 6, 6}, {92, 6, 6, 26},
                      {92, 32, 6, 6}, {6, 32, 86, 6}, {0, 32, 6, 6}, {0, 6, 6, 26}};
  const Px source[8] = {{0, 0, 4, 4},   {4, 0, 56, 4},  {60, 0, 4, 4}, {60, 4, 4, 17},
                        {60, 21, 4, 4}, {4, 21, 56, 4}, {0, 21, 4, 4}, {0, 4, 4, 17}};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE("piece " + std::to_string(i + 1));
    ExpectPx(plan.pieces[i].destPixels, dest[i]);
    ExpectPx(plan.pieces[i].sourcePixels, source[i]);
  }
  EXPECT_EQ(m.captionTop, 82);
  ExpectPx(plan.captionPixels, {0, 8, 98, 20});
  EXPECT_TRUE(plan.smooth);
  // Without the last argument the density is the one where pieces keep the picture's scale, so no
  // smoothing is asked for.
  EXPECT_FALSE(PlanFace(m, 975, 375, 65, 25, false).smooth);
}

TEST(ButtonFace, ValueThatDoesNotFit16BitsKeepsThePreviousDraw) {
  FaceMetrics m;
  // 40000 is above 32767 and is not stored, but the edge is still worked out from the width held:
  // 0 - 120 = -120. The height is stored on its own, so it gives a normal 255.
  PlanFace(m, 40000, 375, 2667, 25, false);  // first draw: width stays 0
  EXPECT_EQ(m.width, 0);
  EXPECT_EQ(m.edgeWidth, -120);
  EXPECT_EQ(m.edgeHeight, 255);

  PlanFace(m, 975, 375, 65, 25, false);
  // 32768 is the first width too large to store. Both sizes stay as the call before left them, and
  // all that derives from them follows: the right column is at 975 - 60 = 915.
  FacePlan plan = PlanFace(m, 32768, 1e9, 2185, 7e7, false);
  EXPECT_EQ(m.width, 975);
  EXPECT_EQ(m.height, 375);
  EXPECT_EQ(m.edgeWidth, 855);
  EXPECT_EQ(plan.pieces[2].dest.x, 915);
  EXPECT_EQ(m.captionTop, 80);

  // Rounding to the nearest even twip, as every stored geometry value is.
  PlanFace(m, 32767.5, 376, 0, 0, false);
  // 32767.5 rounds to the even 32768, which no longer fits, so the old width stays.
  EXPECT_EQ(m.width, 975);
  EXPECT_EQ(m.captionTop, 80);  // (376 - 215) / 2 = 80.5
  PlanFace(m, 32766.5, 378, 0, 0, false);
  // 32766.5 rounds down to the even 32766, which fits.
  EXPECT_EQ(m.width, 32766);
  EXPECT_EQ(m.captionTop, 82);  // 81.5
}

TEST(ButtonFace, EdgesOfATinyButtonAreLeftOutAndCornersStay) {
  FaceMetrics m;
  // The corners use up 120 twips each way, leaving 90 - 120 = -30 for the horizontal edges and 120
  // - 120 = 0 for the vertical ones. Neither is positive, so no edge is drawn.
  FacePlan plan = PlanFace(m, 90, 120, 6, 8, false);
  const bool drawn[8] = {true, false, true, false, true, false, true, false};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(plan.pieces[i].drawn, drawn[i]) << i + 1;
}

TEST(ButtonFace, ColourTextsBecomeChannelsTimes256) {
  // Each channel is multiplied by 256, so full intensity is 255 * 256 = 65280, not 65535.
  EXPECT_EQ(ChannelsFromColourText(kGradientLight), (std::array<uint16_t, 3>{65280, 65280, 65280}));
  EXPECT_EQ(ChannelsFromColourText(kGradientLavender),
            (std::array<uint16_t, 3>{198 * 256, 197 * 256, 215 * 256}));
  // Digits left out at the front count as zero, and the lowest byte goes to the last element.
  EXPECT_EQ(ChannelsFromColourText("&H00FF"), (std::array<uint16_t, 3>{0, 0, 65280}));
  // Text that is not a colour gives black.
  EXPECT_EQ(ChannelsFromColourText("garbage"), (std::array<uint16_t, 3>{0, 0, 0}));
}

TEST(ButtonFace, GradientDirectionAndVertices) {
  // The hot look swaps the ends: lavender on top and light below, where the rest look has light on
  // top.
  for (bool hot : {false, true}) {
    auto v = GradientVertices(hot, 65, 25);
    const GradientVertex& top = v[0];
    const GradientVertex& bottom = v[1];
    EXPECT_EQ(top.x, 0);
    EXPECT_EQ(top.y, 0);
    EXPECT_EQ(bottom.x, 64);
    EXPECT_EQ(bottom.y, 24);
    EXPECT_EQ(top.red, hot ? 198 * 256 : 65280);
    EXPECT_EQ(bottom.blue, hot ? 65280 : 215 * 256);
    // The OR is zero only if both alphas are.
    EXPECT_EQ(top.alpha | bottom.alpha, 0);
  }
  FaceMetrics m;
  FacePlan plan = PlanFace(m, 975, 375, 65, 25, true);
  // The plan's indexes run against the order of GradientVertices, whose element 0 is the top left
  // point.
  EXPECT_EQ(plan.upperLeft, 1u);
  EXPECT_EQ(plan.lowerRight, 0u);
  EXPECT_TRUE(plan.gradientDrawn);
  // A width far beyond the integer range drops the gradient.
  EXPECT_FALSE(PlanFace(m, 975, 375, 1e12, 25, true).gradientDrawn);
}

TEST(ButtonFace, GradientFollowsTheStateAtEachDraw) {
  testing::RecordingHost host;
  Command c(host);
  // Loading and Initialize come first, because a button that has not been initialized does not
  // react to the mouse move.
  c.ReadProperties(PropertyBag{});
  c.Initialize();
  c.MouseMove();
  c.SetEnabled(kFalse16);  // Disable over the hot look of StateHighLight
  ASSERT_EQ(host.faces.back().picture, ButtonPicture::Disable);
  EXPECT_TRUE(host.faces.back().hot);
  EXPECT_EQ(c.Members().HotGradient, kTrue16);
}

}  // namespace
}  // namespace purunimo
