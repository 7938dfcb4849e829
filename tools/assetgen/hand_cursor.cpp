// SPDX-License-Identifier: MIT
// The 32 x 32 two-colour pointing hand shown over the home-page link; the tip of the
// raised index finger is the hot spot (12, 10).
#include <array>

#include "pictures.h"

namespace purunimo::assetgen {
namespace {

// '#' black outline, '.' white, ' ' transparent.
constexpr std::array<const char*, 32> kHand{
    "                                ", "                                ",
    "                                ", "                                ",
    "                                ", "                                ",
    "                                ", "                                ",
    "                                ", "                                ",
    "           ###                  ", "          #...#                 ",
    "          #...#                 ", "          #...#                 ",
    "          #...#                 ", "          #...####              ",
    "          #...#...####          ", "          #...#...#...###       ",
    "     ###  #...#...#...#..#      ", "    #...# #...#...#...#..#      ",
    "    #....##...#...#...#..#      ", "     #...................#      ",
    "      #..................#      ", "       #.................#      ",
    "        #................#      ", "         #..............#       ",
    "          #.............#       ", "           #...........#        ",
    "           #...........#        ", "           #############        ",
    "           #...........#        ", "           #############        ",
};

}  // namespace

// Flattens the drawing into two parallel planes, row by row from the top, so pixel (x, y) sits at
// index y * width + x in both. Outline pixels are opaque but not white, filling is both, and a
// space is neither.
MonoCursor PaintHandCursor() {
  MonoCursor c;
  // Counted from zero, this is the middle of the three outline characters in columns 11 to 13 of
  // the topmost drawn row. Shifting the drawing means shifting these too.
  c.hotX = 12;
  c.hotY = 10;
  for (const char* row : kHand) {
    // The width must not exceed the 32 characters of a row, or the loop reads past the string.
    for (int x = 0; x < c.width; ++x) {
      c.opaque.push_back(row[x] != ' ');
      c.white.push_back(row[x] == '.');
    }
  }
  return c;
}

}  // namespace purunimo::assetgen
