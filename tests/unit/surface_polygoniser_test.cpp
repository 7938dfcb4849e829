// SPDX-License-Identifier: MIT
// The cube polygoniser: classification at the iso-level, edge crossings, vertex
// colours by tone, and cells whose crossing fails sending nothing at all.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "surface/surface.h"
#include "surface/tables.h"
#include "surface_support.h"

namespace purunimo {
namespace {

constexpr float Inf = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// One call made on the sink. Both kinds share a type so that a single list keeps their order.
// Equality is by float value, so a NaN never matches and -0.0 matches 0.0.
struct Call {
  char kind;  // 'c' colour, 'v' vertex
  float a, b, c;
  bool operator==(const Call& o) const {
    return kind == o.kind && a == o.a && b == o.b && c == o.c;
  }
};
std::ostream& operator<<(std::ostream& out, const Call& call) {
  return out << call.kind << " " << call.a << " " << call.b << " " << call.c;
}

// Stands in for the drawing target of PolygoniseCell and VertexColour. It only appends, so one
// recorder can be passed to several cells in turn.
struct Recorder {
  std::vector<Call> calls;
  void Colour(float r, float g, float b) { calls.push_back({'c', r, g, b}); }
  void Vertex(float x, float y, float z) { calls.push_back({'v', x, y, z}); }
};

class PolygoniserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    surface_ = support::LoadedSurface(1);  // cell (0,0,0) spans the whole cube (±1, ±1, ±1)
  }
  // The single cell with the given corner values.
  Cell CellWith(std::initializer_list<float> values) const {
    // Positions come from the surface's own lattice and only the values are replaced, in corner
    // order. The list must not be longer than the corner array; a shorter one would leave lattice
    // values in the rest.
    Cell cell = surface_->CellAt(0, 0, 0);
    int c = 0;
    for (float v : values) cell.corners[c++].value = v;
    return cell;
  }
  Point3 Corner(int c) const {
    const GridPoint p = surface_->CellAt(0, 0, 0).corners[c];
    return {p.x, p.y, p.z};
  }
  Point3 Crossing(const Cell& cell, int edge) const {
    // The corners go in the table's order because InterpolateEdge is not symmetric: an infinite
    // second value gives the first corner, an infinite first value fails.
    const GridPoint& a = cell.corners[EdgeCorners[edge][0]];
    const GridPoint& b = cell.corners[EdgeCorners[edge][1]];
    // The result is dereferenced unchecked, so ask only for edges whose crossing exists.
    return *Surface::InterpolateEdge({a.x, a.y, a.z}, {b.x, b.y, b.z}, a.value, b.value);
  }
  std::vector<Call> Polygonise(const Cell& cell) const {
    Recorder recorder;
    surface_->PolygoniseCell(cell, recorder);
    return recorder.calls;
  }
  Call ColourOf(const Point3& p) const {
    Recorder recorder;
    surface_->VertexColour(p, recorder);
    // Kind '-' marks a tone that sent no colour; it equals no recorded call.
    return recorder.calls.empty() ? Call{'-', 0, 0, 0} : recorder.calls[0];
  }
  static Call V(const Point3& p) { return {'v', p.x, p.y, p.z}; }

  std::unique_ptr<Surface> surface_;
};

TEST_F(PolygoniserTest, CellsOnOneSideSendNothing) {
  EXPECT_TRUE(Polygonise(CellWith({1, 1, 1, 1, 1, 1, 1, 1})).empty());
  // Values of exactly 1 are on the inside with the larger ones, and infinity among them cuts no
  // edge.
  EXPECT_TRUE(Polygonise(CellWith({2, 5, Inf, 1, 3, 1, 9, 1})).empty());
  EXPECT_TRUE(Polygonise(CellWith({0, 0, 0, 0, 0, 0, 0, 0})).empty());
  // All finite corners are below 1; the NaN corner among them must not bring out a triangle.
  EXPECT_TRUE(Polygonise(CellWith({0.999999f, 0, 0, NaN, 0, 0, 0.5f, 0})).empty());
}

// Cube index 1: one triangle on crossings 0, 8 and 3, the third vertex uncoloured.
TEST_F(PolygoniserTest, OnlyCornerZeroOutsideGivesOneTriangle) {
  // Bit c of the cube index is set when corner c is below 1, so corner 0 alone gives index 1.
  const Cell cell = CellWith({0.5f, 2, 2, 2, 2, 2, 2, 2});
  const Point3 p0 = Crossing(cell, 0), p8 = Crossing(cell, 8), p3 = Crossing(cell, 3);
  const std::vector<Call> expected = {ColourOf(p0), V(p0), ColourOf(p8), V(p8), V(p3)};
  EXPECT_EQ(Polygonise(cell), expected);
  // Corner 0 sits at (-1, -1, 1): each crossing lies a third of the way to the far corner.
  EXPECT_FLOAT_EQ(p0.x, -1.0f / 3.0f);
  EXPECT_FLOAT_EQ(p8.y, -1.0f / 3.0f);
  EXPECT_FLOAT_EQ(p3.z, 1.0f / 3.0f);
}

TEST_F(PolygoniserTest, EveryTriangleLeavesItsThirdVertexUncoloured) {
  // Cube index 105: four triangles, twenty calls in the pattern c v c v v.
  const Cell cell = CellWith({0.5f, 2, 2, 0.5f, 2, 0.5f, 0.5f, 2});
  const std::vector<Call> calls = Polygonise(cell);
  // ASSERT, since the loop below reads up to calls[19].
  ASSERT_EQ(calls.size(), 20u);
  const int16_t* row = surface_->TriTable[105];
  for (size_t t = 0; t < 4; ++t) {
    // Each triangle takes five calls but three table entries: triangle 1 starts at calls[5], and
    // its third vertex is on edge row[5].
    const Call* tri = &calls[5 * t];
    EXPECT_EQ(std::string({tri[0].kind, tri[1].kind, tri[2].kind, tri[3].kind, tri[4].kind}),
              "cvcvv");
    EXPECT_EQ(tri[4], V(Crossing(cell, row[3 * t + 2])));
  }
}

TEST_F(PolygoniserTest, ValueOfExactlyOneIsInsideAndIsTheCrossing) {
  // Corner 0 at exactly 1.0 (inside), corner 1 outside: cube index 2, edges 0, 1, 9.
  const Cell cell = CellWith({1.0f, 0.5f, 2, 2, 2, 2, 2, 2});
  const Point3 p0 = Crossing(cell, 0), p1 = Crossing(cell, 1), p9 = Crossing(cell, 9);
  // The fraction along edge 0 is (1 - 1) / (0.5 - 1), which is zero, so the crossing falls on
  // corner 0 itself.
  EXPECT_EQ(V(p0), V(Corner(0)));
  const std::vector<Call> expected = {ColourOf(p0), V(p0), ColourOf(p1), V(p1), V(p9)};
  EXPECT_EQ(Polygonise(cell), expected);
}

TEST(InterpolateEdgeTest, Cases) {
  const Point3 a{0, 0, 0}, b{3, 6, -3};
  struct Case {
    const char* name;
    float val1, val2;
    std::optional<Point3> expected;
  };
  // The fraction is (1 - 0.5) / (2 - 0.5). It is narrowed to float before the double
  // multiplication, because the results are compared exactly and the rounding steps must match.
  const float mu = static_cast<float>(0.5 / 1.5);
  const Point3 third{static_cast<float>(3.0 * mu), static_cast<float>(6.0 * mu),
                     static_cast<float>(-3.0 * mu)};
  // Equal values would divide by zero, so they give the first corner. An infinite second value
  // makes the fraction 0.5 / inf = 0, again the first corner; an infinite first value makes it inf
  // / inf, a NaN, and there is no crossing.
  const Case cases[] = {
      {"one third", 0.5f, 2.0f, third},
      {"first on the level", 1.0f, 0.2f, a},
      {"second on the level", 0.2f, 1.0f, b},
      {"both on the level", 1.0f, 1.0f, a},
      {"equal values", 0.7f, 0.7f, a},
      {"infinite second corner", 0.5f, Inf, a},
      {"infinite first corner fails", Inf, 0.5f, std::nullopt},
      {"NaN first corner fails", NaN, 2.0f, std::nullopt},
      {"NaN second corner fails", 2.0f, NaN, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<Point3> got = Surface::InterpolateEdge(a, b, c.val1, c.val2);
    // Has to stop on a mismatch: the comparisons below dereference the expected point whenever a
    // result came back.
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (got) {
      EXPECT_EQ(got->x, c.expected->x);
      EXPECT_EQ(got->y, c.expected->y);
      EXPECT_EQ(got->z, c.expected->z);
    }
  }
  EXPECT_EQ(third.x, 1.0f);
  EXPECT_EQ(third.y, 2.0f);
}

TEST_F(PolygoniserTest, ColourByTone) {
  // Both points give plain numbers: rim lies at distance 1 (0.36 + 0.64), origin at 0. The channel
  // picked by the tone is 0.1 above the other two, 1.1 against 1, and is not clamped to 1.
  const Point3 rim{0.6f, 0.8f, 0.0f}, origin{0, 0, 0};
  const float tenth = 0.1f, oneTenth = 1.1f;
  surface_->ColorTone = 1;
  EXPECT_EQ(ColourOf(rim), (Call{'c', 1.0f, oneTenth, 1.0f}));
  surface_->ColorTone = 0;
  EXPECT_EQ(ColourOf(origin), (Call{'c', tenth, 0.0f, 0.0f}));
  EXPECT_EQ(ColourOf(rim), (Call{'c', oneTenth, 1.0f, 1.0f}));
  surface_->ColorTone = 2;
  EXPECT_EQ(ColourOf(rim), (Call{'c', 1.0f, 1.0f, oneTenth}));
  // Tones outside 0 to 2 send no colour at all, rather than falling back to one of the three.
  for (int16_t tone : {3, -1, 32767}) {
    surface_->ColorTone = tone;
    EXPECT_EQ(ColourOf(rim).kind, '-') << tone;
  }
}

TEST_F(PolygoniserTest, ToneWithoutColourSendsVerticesOnly) {
  surface_->ColorTone = 3;
  const std::vector<Call> calls = Polygonise(CellWith({0.5f, 2, 2, 2, 2, 2, 2, 2}));
  // One triangle normally makes five calls; without its two colours three vertices remain.
  ASSERT_EQ(calls.size(), 3u);
  for (const Call& call : calls) EXPECT_EQ(call.kind, 'v');
}

// A failing crossing anywhere in the cell, even on its last cut edge, sends nothing;
// the next cell is not affected.
TEST_F(PolygoniserTest, FailingCellSendsNothingAndTheNextStillDraws) {
  // The infinity sits on the first corner of edge 0. As the second corner it would give a valid
  // crossing and the cell would draw.
  const Cell failsFirst = CellWith({Inf, 0.5f, 2, 2, 2, 2, 2, 2});  // edge 0: inf / inf
  // Only corner 7 is outside, so edges 6, 7 and 11 are cut. The first two have good crossings, so
  // a polygoniser that sent vertices as it found them would leave some behind here.
  const Cell failsLast = CellWith({2, 2, 2, Inf, 2, 2, 2, 0.5f});   // edge 11 is the bad one
  const Cell nanCorner = CellWith({NaN, 2, 2, 2, 2, 2, 2, 2});
  const Cell good = CellWith({0.5f, 2, 2, 2, 2, 2, 2, 2});
  Recorder recorder;
  // One recorder takes all five cells, so anything sent by a failing cell would show up between or
  // after the two good ones.
  for (const Cell* cell : {&failsFirst, &good, &failsLast, &nanCorner, &good}) {
    surface_->PolygoniseCell(*cell, recorder);
  }
  const std::vector<Call> one = Polygonise(good);
  std::vector<Call> expected = one;
  expected.insert(expected.end(), one.begin(), one.end());
  EXPECT_EQ(recorder.calls, expected);
}

// An infinite second corner next to a finite first one gives the first corner.
TEST_F(PolygoniserTest, InfiniteSecondCornerYieldsTheFirstCorner) {
  const Cell cell = CellWith({0.5f, Inf, 2, 2, 2, 2, 2, 2});
  const std::vector<Call> calls = Polygonise(cell);
  ASSERT_EQ(calls.size(), 5u);
  // calls[0] is the colour of the first vertex and calls[1] the vertex itself, on edge 0 between
  // corners 0 and 1.
  EXPECT_EQ(calls[1], V(Corner(0)));
}

}  // namespace
}  // namespace purunimo
