// SPDX-License-Identifier: MIT
// Outer size and screen position of the settings dialog.
#include <gtest/gtest.h>

#include "dialog_model/dialog_placement.h"

namespace purunimo {
namespace {

TEST(DialogPlacement, FrameAddsSixByTwentyFivePixels) {
  DialogPlacement placement = PlaceDialog(1024, 768);
  EXPECT_EQ(placement.pixels.width, 331);
  EXPECT_EQ(placement.pixels.height, 410);
}

TEST(DialogPlacement, CentredAcrossAndAThirdDown) {
  struct Case {
    int32_t screenWidth, screenHeight;
    int32_t left, top;
  };
  const Case cases[] = {
      {1024, 768, 346, 119},
      // 359 spare rows: a third is 119.67 pixels (1795 twips), which truncates to 119.
      {1025, 769, 347, 119},
      {1366, 601, 517, 63},
      // Smaller than the dialog: the negative spare truncates toward zero.
      {320, 240, -5, -56},
      // Nonsense sizes count as an empty screen.
      {-100, -1, -165, -136},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screenWidth << "x" << c.screenHeight);
    DialogPlacement placement = PlaceDialog(c.screenWidth, c.screenHeight);
    EXPECT_EQ(placement.pixels.left, c.left);
    EXPECT_EQ(placement.pixels.top, c.top);
    EXPECT_EQ(placement.pixels.width, 331);
  }
}

TEST(DialogPlacement, AtOtherDensitiesTheBackdropScalesAndTheFrameIsTheSystems) {
  // The frame as Wine draws it at 120, 144 and 192 dpi (its caption bar grows less than
  // the density); the backdrop's 4875 x 5775 twips at 1440 / dpi twips per pixel. At 192
  // a 768-row screen is too low for it: the spare third is negative and truncates to -15.
  struct Case {
    DialogScale scale;
    Rect outer;
  };
  const Case cases[] = {
      {{120, 6, 30}, {(1024 - 412) / 2, (768 - 511) / 3, 406 + 6, 481 + 30}},
      {{144, 6, 34}, {(1024 - 494) / 2, (768 - 612) / 3, 488 + 6, 578 + 34}},
      {{192, 6, 43}, {(1024 - 656) / 2, (768 - 813) / 3, 650 + 6, 770 + 43}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scale.dpi << " dpi");
    EXPECT_EQ(PlaceDialog(1024, 768, c.scale).pixels, c.outer);
  }
  EXPECT_EQ(PlaceDialog(1024, 768, {96, 6, 25}).pixels, (Rect{346, 119, 331, 410}));
}

}  // namespace
}  // namespace purunimo
