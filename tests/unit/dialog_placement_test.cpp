// Outer size and screen position of the settings dialog.
#include "dialog/dialog_placement.h"

#include <gtest/gtest.h>

namespace purunimo {
namespace {

TEST(DialogPlacement, FrameAddsSixByTwentyFivePixels) {
  DialogPlacement placement = PlaceDialog(1024, 768);
  EXPECT_EQ(placement.twips.width, 4965);
  EXPECT_EQ(placement.twips.height, 6150);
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
      // 359 spare rows: 1795 twips down is 119.67 pixels, which truncates to 119.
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
  EXPECT_EQ(PlaceDialog(1024, 768).twips.left, 5197);
  EXPECT_EQ(PlaceDialog(1024, 768).twips.top, 1790);
}

}  // namespace
}  // namespace purunimo
