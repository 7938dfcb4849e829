// SPDX-License-Identifier: MIT
// The marching-cubes tables as parsed at load: equal to the published table, and
// consistent with the corner and edge numbering the lattice and polygoniser share.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "surface/surface.h"
#include "surface/tables.h"

namespace purunimo {
namespace {

// Loads the tables once into a surface shared by the whole suite and checks them from several
// sides: against a text file, against a rule derived from EdgeCorners, and by the geometry of the
// triangles. The shared surface must stay unmodified, since the tests may run in any order; the
// test that spoils entries does so on a surface of its own. The NumericPrefix test stands apart
// from the fixture and checks the number reader on its own.
class TablesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    surface_ = Surface::Create();
    surface_->LoadTables();
  }
  // Releases the surface when the suite ends instead of leaving it to static destruction.
  static void TearDownTestSuite() { surface_.reset(); }
  static std::unique_ptr<Surface> surface_;
};
std::unique_ptr<Surface> TablesTest::surface_;

// Edges on each of the cube's six faces: a triangle side joining two of them lies on that face.
constexpr int FaceEdges[6][4] = {{0, 1, 2, 3},  {4, 5, 6, 7}, {3, 7, 8, 11},
                                 {1, 5, 9, 10}, {0, 4, 8, 9}, {2, 6, 10, 11}};
// Each edge borders two faces, so all six are searched. Edges 0 and 8 share {0, 4, 8, 9}; edges 1
// and 8 share none.
bool OnOneFace(int a, int b) {
  for (const auto& face : FaceEdges) {
    if (std::count(face, face + 4, a) && std::count(face, face + 4, b)) return true;
  }
  return false;
}

// Bit c of ci means corner c is outside, and an edge is cut when its two ends differ. For ci = 1
// these are edges 0, 3 and 8: 1 + 8 + 256 = 265. Flipping all the corners leaves every difference
// as it was, hence the symmetry between ci and 255 - ci.
int EdgeMaskByRule(int ci) {
  int mask = 0;
  for (int e = 0; e < 12; ++e) {
    if (((ci >> EdgeCorners[e][0]) & 1) != ((ci >> EdgeCorners[e][1]) & 1)) mask |= 1 << e;
  }
  return mask;
}

TEST_F(TablesTest, TriangleRowsEqualThePublishedTableRowForRow) {
  std::ifstream file(PURUNIMO_TEST_DATA "/tri_table.txt");
  ASSERT_TRUE(file) << "missing tri_table.txt";
  std::string line;
  int ci = 0;
  while (std::getline(file, line)) {
    if (line.empty()) continue;
    // Must stop the test, not just record a failure, because ci indexes the table below.
    ASSERT_LT(ci, 256);
    std::istringstream in(line);
    std::string piece;
    int n = 0;
    // getline yields no piece after a final comma, so a comma at the end of a line does not count
    // as a seventeenth entry.
    while (std::getline(in, piece, ',')) {
      ASSERT_LT(n, 16) << "row " << ci;
      EXPECT_EQ(surface_->TriTable[ci][n], std::stoi(piece)) << "row " << ci << " position " << n;
      ++n;
    }
    EXPECT_EQ(n, 16) << "row " << ci;
    ++ci;
  }
  EXPECT_EQ(ci, 256);
}

TEST_F(TablesTest, EdgeTableFollowsTheEdgeRuleAndItsSymmetry) {
  // Written out as numbers so that this check does not depend on EdgeCorners, as the rule does.
  const int16_t firstSixteen[16] = {0,    265,  515,  778,  1030, 1295, 1541, 1804,
                                    2060, 2309, 2575, 2822, 3082, 3331, 3593, 3840};
  for (int ci = 0; ci < 16; ++ci) EXPECT_EQ(surface_->EdgeTable[ci], firstSixteen[ci]) << ci;
  for (int ci = 0; ci < 256; ++ci) {
    EXPECT_EQ(surface_->EdgeTable[ci], EdgeMaskByRule(ci)) << ci;
    EXPECT_EQ(surface_->EdgeTable[ci], surface_->EdgeTable[255 - ci]) << ci;
  }
  // 255 comes from the empty piece after the text's final comma.
  EXPECT_EQ(surface_->EdgeTable[255], 0);
}

TEST_F(TablesTest, SampleRows) {
  const std::map<int, std::pair<int, std::vector<int16_t>>> samples = {
      {1, {265, {0, 8, 3}}},
      {2, {515, {0, 1, 9}}},
      {3, {778, {1, 8, 3, 9, 8, 1}}},
      {7, {1804, {2, 8, 3, 2, 10, 8, 10, 9, 8}}},
      {23, {1692, {2, 10, 9, 2, 9, 7, 2, 7, 3, 7, 9, 4}}},
      {105, {3925, {0, 8, 2, 2, 8, 11, 4, 9, 10, 4, 10, 6}}},
      {127, {2240, {7, 11, 6}}},
      {128, {2240, {7, 6, 11}}},
      {254, {265, {0, 3, 8}}},
  };
  for (const auto& [ci, expected] : samples) {
    EXPECT_EQ(surface_->EdgeTable[ci], expected.first) << ci;
    const std::vector<int16_t>& edges = expected.second;
    for (size_t n = 0; n < 16; ++n) {
      // Positions after the listed edges must hold -1, the end mark, up to the end of the row.
      EXPECT_EQ(surface_->TriTable[ci][n], n < edges.size() ? edges[n] : -1) << ci << ", " << n;
    }
  }
}

TEST_F(TablesTest, RowsMatchTheirEdgeMasksAndHaveThePublishedShape) {
  std::map<int, int> rowsByTriangles;
  int triangles = 0;
  for (int ci = 0; ci < 256; ++ci) {
    const int16_t* row = surface_->TriTable[ci];
    int length = 0;
    while (length < 16 && row[length] != -1) ++length;
    for (int n = length; n < 16; ++n) EXPECT_EQ(row[n], -1) << ci << ", " << n;
    ASSERT_EQ(length % 3, 0) << ci;
    // The sets drop repeats, so each cut edge must be used at least once and no uncut edge at all.
    // Row 3 uses {1, 3, 8, 9}, and 2 + 8 + 256 + 512 = 778.
    std::set<int> used(row, row + length);
    std::set<int> cut;
    for (int e = 0; e < 12; ++e) {
      if (surface_->EdgeTable[ci] & (1 << e)) cut.insert(e);
    }
    EXPECT_EQ(used, cut) << ci;
    ++rowsByTriangles[length / 3];
    triangles += length / 3;

    // Inner sides pair up in opposite directions; a side on a face belongs to one triangle.
    std::map<std::pair<int, int>, int> sides;
    for (int n = 0; n < length; n += 3) {
      // Sides are kept with their direction, the third running back to the first vertex. Row 3 has
      // triangles 1-8-3 and 9-8-1: side 1-8 meets its reverse 8-1 and is inner, while the other
      // four lie on faces and stay single.
      for (int s = 0; s < 3; ++s) ++sides[{row[n + s], row[n + (s + 1) % 3]}];
    }
    for (const auto& [side, count] : sides) {
      EXPECT_EQ(count, 1) << "row " << ci << " repeats side " << side.first << "-" << side.second;
      const bool reversed = sides.count({side.second, side.first}) != 0;
      // Holds both ways: an unpaired inner side would be a hole in the surface, and a paired side
      // on a face would break this too.
      EXPECT_EQ(reversed, !OnOneFace(side.first, side.second))
          << "row " << ci << " side " << side.first << "-" << side.second;
    }
  }
  EXPECT_EQ(rowsByTriangles,
            (std::map<int, int>{{0, 2}, {1, 16}, {2, 50}, {3, 80}, {4, 76}, {5, 32}}));
  // 16 * 1 + 50 * 2 + 80 * 3 + 76 * 4 + 32 * 5 = 820.
  EXPECT_EQ(triangles, 820);
}

TEST_F(TablesTest, LoadingAgainWritesTheSameContents) {
  auto other = Surface::Create();
  other->EdgeTable[7] = 99;
  // Row 7 has nine edges, so position 15 is filler; loading must rewrite the filler as well as the
  // edges.
  other->TriTable[7][15] = 42;
  other->LoadTables();
  // The second call shows that nothing is appended to or carried over from the first.
  other->LoadTables();
  EXPECT_EQ(0, std::memcmp(other->EdgeTable, surface_->EdgeTable, sizeof other->EdgeTable));
  EXPECT_EQ(0, std::memcmp(other->TriTable, surface_->TriTable, sizeof other->TriTable));
}

TEST(NumericPrefixTest, ReadsBlanksSignAndDigitsOnly) {
  const std::pair<std::string, int16_t> cases[] = {
      {"0", 0}, {" 8", 8},     {"  -1", -1}, {"+12", 12}, {"", 0},          {" ", 0},
      {"-", 0}, {"0265", 265}, {"7x", 7},    {"x7", 0},   {"99999", 32767}, {"-99999", -32768},
  };
  for (const auto& [text, value] : cases) {
    // The end is passed explicitly, so an empty text is an empty range and reads as 0. Values too
    // large for 16 bits stop at the limits: 99999 gives 32767 and does not wrap.
    EXPECT_EQ(NumericPrefix(text.data(), text.data() + text.size()), value) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace purunimo
