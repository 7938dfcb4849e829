// SPDX-License-Identifier: MIT
// The button face painted into memory bitmaps: gradient rows in both directions, the
// nine-slice border (corners copied, edges stretched) and the caption's place and look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "button/face_geometry.h"
#include "button_canvas.h"
#include "controls/face_painter_win32.h"

namespace purunimo {
namespace {

using testing::Blue;
using testing::Canvas;
using testing::Green;
using testing::Red;
using testing::Rgb;

// Colours here are 0x00RRGGBB, as Canvas::At returns them; a COLORREF has red and blue the other
// way round.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kLavender = 0xC6C5D7;

// Compares channel by channel, because in the packed number a single step of red would weigh as
// much as 65536 steps of blue.
void ExpectNear(uint32_t actual, uint32_t expected, int tolerance) {
  EXPECT_LE(std::abs(Red(actual) - Red(expected)), tolerance) << std::hex << actual;
  EXPECT_LE(std::abs(Green(actual) - Green(expected)), tolerance) << std::hex << actual;
  EXPECT_LE(std::abs(Blue(actual) - Blue(expected)), tolerance) << std::hex << actual;
}

TEST(ButtonFacePaint, GradientRunsTopToBottomInBothDirections) {
  for (bool hot : {false, true}) {
    SCOPED_TRACE(hot ? "hot" : "rest");
    FaceMetrics m;
    // The plan takes the size in twips and in pixels. 975x375 on 65x25 is 15 twips to the pixel,
    // as at 96 dpi.
    FacePlan plan = PlanFace(m, 975, 375, 65, 25, hot);
    Canvas canvas(65, 25);
    PaintGradient(canvas.Dc(), plan);
    const uint32_t top = hot ? kLavender : kWhite;
    const uint32_t bottom = hot ? kWhite : kLavender;
    for (int x : {0, 32, 63}) {
      EXPECT_EQ(canvas.At(x, 0), top);
      // Row 23 may stop a little short of the end colour, while row 0 has to match its colour
      // exactly.
      ExpectNear(canvas.At(x, 23), bottom, 3);
    }
    // Monotonic between the two rows, and the same across each row.
    for (int y = 1; y < 24; ++y) {
      EXPECT_EQ(canvas.At(0, y), canvas.At(63, y));
      // Compares two truths. At rest blue may fall or stay from row to row; when hot it has to
      // rise at every row, as an equal neighbour makes the left side true.
      EXPECT_EQ(Blue(canvas.At(10, y)) <= Blue(canvas.At(10, y - 1)), !hot) << y;
    }
  }
}

TEST(ButtonFacePaint, NineSliceCopiesCornersAndStretchesEdges) {
  struct Case {
    double widthTwips;
    int widthPixels;
  };
  // The largest values, 4 * 63 = 252 and 10 * 24 = 240, fit a byte, so red / 4 gives back the
  // picture's column and green / 10 its row.
  Bitmap picture = testing::CoordinatePicture();
  auto source = [](int x, int y) { return Rgb(4 * x, 10 * y, 0x80); };
  // Both widths exceed the picture's 64 columns. The 56 columns between the corners have to fill
  // 57 pixels in the first case and 61 in the second, so some are repeated.
  for (Case k : {Case{975, 65}, Case{1035, 69}}) {
    SCOPED_TRACE(k.widthPixels);
    const int w = k.widthPixels;
    FaceMetrics m;
    FacePlan plan = PlanFace(m, k.widthTwips, 375, w, 25, false);
    Canvas canvas(w, 25);
    PaintFace(canvas.Dc(), SIZE{w, 25}, RGB(1, 2, 3), picture.Get(), plan);
    for (int d = 0; d < 4; ++d) {
      for (int e = 0; e < 4; ++e) {
        EXPECT_EQ(canvas.At(d, e), source(d, e));
        // The right corners are measured from the right end: the face's column w - 4 shows the
        // picture's column 60, whatever the width.
        EXPECT_EQ(canvas.At(w - 4 + d, e), source(60 + d, e));
        EXPECT_EQ(canvas.At(w - 4 + d, 21 + e), source(60 + d, 21 + e));
        EXPECT_EQ(canvas.At(d, 21 + e), source(d, 21 + e));
      }
    }
    // Top and bottom edges: picture columns 4..59 spread over w - 8 pixels.
    for (int y : {0, 3, 21, 24}) {
      EXPECT_EQ(canvas.At(4, y), source(4, y));
      EXPECT_EQ(canvas.At(w - 5, y), source(59, y));
      // Steps of 0 or 1 from column 4 to column 59 mean that no column is skipped or out of order.
      // Green staying at 10 * y shows that no other row was mixed in.
      for (int x = 5; x < w - 4; ++x) {
        const int from = Red(canvas.At(x, y)) / 4, before = Red(canvas.At(x - 1, y)) / 4;
        EXPECT_TRUE(from == before || from == before + 1) << x;
        EXPECT_EQ(Green(canvas.At(x, y)), 10 * y);
      }
    }
    // Left and right edges: 17 picture rows on 17 pixels, copied as they are.
    for (int y = 4; y < 21; ++y) {
      EXPECT_EQ(canvas.At(0, y), source(0, y));
      EXPECT_EQ(canvas.At(3, y), source(3, y));
      EXPECT_EQ(canvas.At(w - 1, y), source(63, y));
    }
    // The centre is the gradient, never the picture.
    Canvas gradient(w, 25);
    // Painted from the same plan, so the comparison holds for whatever colours the default metrics
    // give.
    PaintGradient(gradient.Dc(), plan);
    for (int y = 4; y < 21; ++y) EXPECT_EQ(canvas.At(w / 2, y), gradient.At(w / 2, y)) << y;
  }
}

TEST(ButtonFacePaint, CaptionSitsInItsPlaceAndGreysWhenDisabled) {
  FaceMetrics m;
  FacePlan plan = PlanFace(m, 975, 375, 65, 25, false);
  auto font = CreateCaptionFont(DefaultCaptionFont());
  for (bool enabled : {true, false}) {
    SCOPED_TRACE(enabled ? "enabled" : "disabled");
    // On white, each pixel of another colour belongs to the text, which is what the scan below
    // relies on.
    Canvas canvas(65, 25, RGB(255, 255, 255));
    CaptionLabel label;
    label.text = "OK";
    label.font = nullptr;
    label.enabled = enabled;
    PaintCaption(canvas.Dc(), label, font.Get(), plan.captionPixels);
    // The bounds start inside out, so the first text pixel sets all four. If nothing was drawn,
    // right stays -1 and the assertion after the scan stops the test.
    int left = 65, right = -1, top = 25, bottom = -1, black = 0;
    for (int y = 0; y < 25; ++y) {
      for (int x = 0; x < 65; ++x) {
        const uint32_t c = canvas.At(x, y);
        if (c == kWhite) continue;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
        // Only near-black pixels count, so the smoothed rims of the letters do not matter. An
        // enabled caption needs at least one, a disabled one may have none.
        if (Red(c) < 40) ++black;
      }
    }
    ASSERT_GE(right, 0) << "no text drawn";
    EXPECT_GE(top, 5);
    EXPECT_LE(bottom, enabled ? 17 : 18);             // 5 + 13 - 1, the light copy one lower
    EXPECT_LE(std::abs((left + right) / 2 - 32), 2);  // centred
    EXPECT_EQ(black > 0, enabled);
  }
}

// The program's own pictures: the frame and its inner glow run along the whole face.
TEST(ButtonFacePaint, StatePicturesOfTheProgramMakeTheirLooks) {
  // Expected colours of the outer row, the row inside it and the left column. The pressed picture
  // has its dark frame colour in the second row, not the first.
  struct Case {
    const char* file;
    uint32_t topRow, secondRow, leftColumn;
  };
  const Case cases[] = {
      {"btn_normal.bmp", Rgb(0, 60, 116), Rgb(243, 243, 238), Rgb(0, 60, 116)},
      {"btn_highlight.bmp", Rgb(0, 60, 116), Rgb(255, 240, 207), Rgb(0, 60, 116)},
      {"btn_highlightselect.bmp", Rgb(0, 60, 116), Rgb(255, 240, 207), Rgb(0, 60, 116)},
      {"btn_selected.bmp", Rgb(0, 60, 116), Rgb(206, 231, 255), Rgb(0, 60, 116)},
      {"btn_pressed.bmp", Rgb(236, 233, 216), Rgb(0, 60, 116), Rgb(236, 233, 216)},
      {"btn_disable.bmp", Rgb(201, 199, 186), Rgb(245, 244, 234), Rgb(201, 199, 186)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.file);
    const std::string path = std::string(PURUNIMO_TEST_DATA) + "/../../assets/" + k.file;
    // LR_CREATEDIBSECTION keeps the file's own pixel format instead of converting it to the
    // display's, so the exact colours below can be compared.
    Bitmap picture(static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0,
                                                   LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
    ASSERT_TRUE(picture);
    BITMAP info{};
    GetObjectW(picture.Get(), sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 64);
    EXPECT_EQ(info.bmHeight, 25);
    FaceMetrics m;
    FacePlan plan = PlanFace(m, 1035, 375, 69, 25, false);
    Canvas canvas(69, 25);
    PaintFace(canvas.Dc(), SIZE{69, 25}, RGB(0, 0, 0), picture.Get(), plan);
    // All three columns lie in the stretched part, 4 to 64 on a 69 pixel face, and rows 0 and 1 in
    // the top slice of 4 rows. A corner could not show that the frame runs the whole way.
    for (int x : {8, 34, 60}) {
      EXPECT_EQ(canvas.At(x, 0), k.topRow) << x;
      EXPECT_EQ(canvas.At(x, 1), k.secondRow) << x;
    }
    EXPECT_EQ(canvas.At(0, 12), k.leftColumn);
    Canvas gradient(69, 25);
    PaintGradient(gradient.Dc(), plan);
    EXPECT_EQ(canvas.At(34, 12), gradient.At(34, 12));  // the picture's interior never shows
  }
}

// With the top bit set, the low part is an index for GetSysColor: 0x80000012 is COLOR_BTNTEXT,
// number 18. Without it the number passes through unchanged.
TEST(ButtonFacePaint, SystemColourNumbersResolve) {
  EXPECT_EQ(ToColorRef(0x00112233), COLORREF(0x00112233));
  EXPECT_EQ(ToColorRef(0x80000000u | COLOR_BTNTEXT), GetSysColor(COLOR_BTNTEXT));
}

}  // namespace
}  // namespace purunimo
