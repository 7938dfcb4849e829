// SPDX-License-Identifier: MIT
// The backdrop's gradient rows, the strip's tiles and the zoom rectangles.
#include <gtest/gtest.h>

#include <cmath>

#include "dialog_model/backdrop.h"

namespace purunimo {
namespace {

TEST(DialogBackdrop, GradientRowsOfTheStandardBackdrop) {
  std::vector<GradientRow> rows = GradientRows(385.0f);
  ASSERT_EQ(rows.size(), 386u);  // rows 0 to 385, the last just below the visible area
  struct Case {
    int y;
    Rgb colour;
  };
  const Case cases[] = {
      {0, {0, 0, 30}},        {1, {2, 2, 32}},   {50, {87, 87, 117}}, {96, {155, 155, 185}},
      {289, {155, 155, 185}}, {384, {2, 2, 32}}, {385, {0, 0, 30}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rows[c.y].y, c.y);
    EXPECT_EQ(rows[c.y].colour, c.colour) << "row " << c.y;
  }
  for (int y = 185; y <= 200; ++y) EXPECT_EQ(rows[y].colour, (Rgb{220, 220, 250})) << y;
  for (const GradientRow& row : rows) EXPECT_LE(row.colour.b, 250);
}

TEST(DialogBackdrop, GradientOfDegenerateHeights) {
  // Zero height: one row, and 0 / 0 must not leave it undefined.
  ASSERT_EQ(GradientRows(0.0f).size(), 1u);
  EXPECT_EQ(GradientRows(0.0f)[0].colour, (Rgb{0, 0, 30}));
  EXPECT_EQ(GradientRows(2.5f).size(), 3u);  // round(2.5) is 2, rows 0 to 2
  EXPECT_TRUE(GradientRows(-3.0f).empty());
  EXPECT_TRUE(GradientRows(40000.0f).empty());
  EXPECT_TRUE(GradientRows(std::nanf("")).empty());
}

TEST(DialogBackdrop, TilesOverTheSettingsPanel) {
  std::vector<TilePosition> tiles = TilePositions(265, 233, 563, 21);
  // Two columns (the second starts beyond the panel) of 13 rows (the last below it).
  ASSERT_EQ(tiles.size(), 26u);
  for (int i = 0; i < 26; ++i) {
    EXPECT_EQ(tiles[i], (TilePosition{i < 13 ? 0 : 563, (i % 13) * 21})) << i;
  }
}

TEST(DialogBackdrop, TileLoopEnds) {
  // A row exactly at the height is not beyond it, so the column goes on once more.
  EXPECT_EQ(TilePositions(10, 21, 563, 21).size(), 2u * 3u);
  EXPECT_EQ(TilePositions(563, 20, 563, 21).size(), 3u * 2u);
  // Whatever the panel, the first tile is copied; a strip without area copies nothing.
  EXPECT_EQ(TilePositions(-5, -5, 563, 21), (std::vector<TilePosition>{{0, 0}}));
  EXPECT_TRUE(TilePositions(265, 233, 0, 21).empty());
  EXPECT_TRUE(TilePositions(265, 233, 563, -1).empty());
  EXPECT_EQ(TilePositions(INT32_MAX, 0, 1 << 15, 1).size(), 4u * 2u);  // held at 65536
}

TEST(DialogBackdrop, ZoomOriginFromTheCursor) {
  EXPECT_EQ(ZoomOriginFromCursor(CursorPosition{640, 480}), (ZoomOrigin{640, 480}));
  EXPECT_EQ(ZoomOriginFromCursor(CursorPosition{-1280, 5}), (ZoomOrigin{-1280, 5}));
  EXPECT_EQ(ZoomOriginFromCursor(std::nullopt), (ZoomOrigin{0, 0}));
  EXPECT_EQ(ZoomOriginFromCursor(CursorPosition{40000, -40000}), (ZoomOrigin{32767, -32768}));
}

TEST(DialogBackdrop, ZoomsRunBetweenTheSavedPointAndTheWindow) {
  const ZoomOrigin origin{500, 300};
  const ScreenRect window{346, 119, 677, 529};
  const ScreenRect point{500, 300, 500, 300};
  EXPECT_EQ(ZoomOpenPath(origin, window), (ZoomPath{point, window}));
  EXPECT_EQ(ZoomClosePath(origin, window), (ZoomPath{window, point}));
}

}  // namespace
}  // namespace purunimo
