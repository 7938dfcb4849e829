// SPDX-License-Identifier: MIT
// The frame prepared ahead as one vertex array against the five calls a triangle it stands
// for: the same colour and position at every vertex, bit for bit, and one draw per viewport.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "session/frame_arrays.h"
#include "session/frame_drawer.h"
#include "surface_support.h"

namespace purunimo {
namespace {

// A vertex as GL receives it from the calls: its position and the current colour then, as
// raw bits so that NaN and signed zeros compare exactly.
struct DrawnVertex {
  std::array<uint32_t, 3> colour, position;
  bool operator==(const DrawnVertex&) const = default;
};

// Plays the calls as GL's current colour does: a colour stays until the next one.
struct CurrentColourGl {
  std::vector<DrawnVertex> vertices;
  std::array<uint32_t, 3> colour{std::bit_cast<uint32_t>(1.0f), std::bit_cast<uint32_t>(1.0f),
                                 std::bit_cast<uint32_t>(1.0f)};
  void Colour(float r, float g, float b) { colour = {Bits(r), Bits(g), Bits(b)}; }
  void Vertex(float x, float y, float z) {
    vertices.push_back({colour, {Bits(x), Bits(y), Bits(z)}});
  }
  static uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }
};

// The array read as GL reads C3F_V3F (or V3F, the current colour staying GL's white).
std::vector<DrawnVertex> ReadArrays(const FrameArrays& arrays) {
  std::vector<DrawnVertex> out;
  const auto floats = arrays.Floats();
  const uint32_t white = std::bit_cast<uint32_t>(1.0f);
  for (size_t at = 0; at < floats.size(); at += size_t(arrays.Stride())) {
    const float* v = &floats[at];
    const auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
    if (arrays.Coloured()) {
      out.push_back({{bits(v[0]), bits(v[1]), bits(v[2])}, {bits(v[3]), bits(v[4]), bits(v[5])}});
    } else {
      out.push_back({{white, white, white}, {bits(v[0]), bits(v[1]), bits(v[2])}});
    }
  }
  return out;
}

TEST(FrameArrays, HoldTheCallsColoursAndPositionsBitForBit) {
  struct Case {
    int16_t tone;
    int32_t grid;
    float r1, r2, r3;
    int32_t T;
  };
  // The default frame, each tone, a tone without colours, a lattice whose points meet lump 1
  // exactly (infinite values), the largest lumps and grid, and an empty lattice.
  const Case cases[] = {
      {1, 31, 0.30f, 0.22f, 0.25f, 100},   {0, 12, 0.30f, 0.22f, 0.25f, 600},
      {2, 5, 0.50f, 0.50f, 0.50f, 123456}, {5, 16, 0.30f, 0.22f, 0.25f, 7000},
      {1, 8, 0.35f, 0.20f, 0.15f, 2500},   {1, 40, 0.50f, 0.10f, 0.50f, -7200},
      {1, 0, 0.30f, 0.22f, 0.25f, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tone " << c.tone << " grid " << c.grid << " T " << c.T);
    auto surface = support::LoadedSurface(c.grid, c.r1, c.r2, c.r3, c.tone);
    FrameAhead ahead;
    ahead.Prepare(*surface, c.T);
    CurrentColourGl calls;
    ahead.Send(calls);
    FrameArrays arrays;
    arrays.Fill(ahead);
    EXPECT_EQ(arrays.Coloured(), c.tone >= 0 && c.tone <= 2);
    EXPECT_EQ(arrays.VertexCount(), int(calls.vertices.size()));
    EXPECT_EQ(ReadArrays(arrays), calls.vertices);
    if (c.grid >= 8) {
      EXPECT_GT(arrays.VertexCount(), 0);
    }
  }
}

TEST(FrameArrays, FollowEachNewPreparationAndNoOther) {
  // One fill serves every viewport of a frame; the next frame, smaller or larger, is laid
  // out anew, never read from what the storage held before.
  auto surface = support::LoadedSurface(16, 0.30f, 0.22f, 0.25f, 0);
  FrameAhead ahead;
  FrameArrays arrays;
  for (int32_t T : {100, 3100, 100, 3100}) {
    SCOPED_TRACE(testing::Message() << "T " << T);
    ahead.Prepare(*surface, T);
    arrays.Fill(ahead);
    const std::vector<DrawnVertex> first = ReadArrays(arrays);
    arrays.Fill(ahead);
    EXPECT_EQ(ReadArrays(arrays), first);
    CurrentColourGl calls;
    ahead.Send(calls);
    EXPECT_EQ(first, calls.vertices);
  }
  // Another stream as often prepared is another stream.
  auto other = support::LoadedSurface(12, 0.30f, 0.22f, 0.25f, 5);
  FrameAhead otherAhead;
  for (int i = 0; i < 4; ++i) otherAhead.Prepare(*other, 500);
  ASSERT_EQ(otherAhead.Preparations(), ahead.Preparations());
  arrays.Fill(otherAhead);
  CurrentColourGl calls;
  otherAhead.Send(calls);
  EXPECT_EQ(ReadArrays(arrays), calls.vertices);
}

// A layer that takes the stream whole: records where in the frame it is drawn.
struct WholeStreamGl {
  std::vector<std::string> calls;
  FrameArrays arrays;
  std::vector<std::vector<DrawnVertex>> drawn;
  void Clear() { calls.push_back("Clear"); }
  void LoadIdentity() { calls.push_back("LoadIdentity"); }
  void Translate(float, float, float) { calls.push_back("Translate"); }
  void Rotate(float, float, float, float) { calls.push_back("Rotate"); }
  void BeginTriangles() { calls.push_back("BeginTriangles"); }
  void Colour(float, float, float) { calls.push_back("Colour"); }
  void Vertex(float, float, float) { calls.push_back("Vertex"); }
  void End() { calls.push_back("End"); }
  void Flush() { calls.push_back("Flush"); }
  void Viewport(int, int, int, int) { calls.push_back("Viewport"); }
  void Perspective(double, double, double, double) { calls.push_back("Perspective"); }
  void DrawPrepared(const FrameAhead& ahead) {
    calls.push_back("DrawPrepared");
    arrays.Fill(ahead);
    drawn.push_back(ReadArrays(arrays));
  }
};

// Its message point and swap go into the same record.
struct SequenceHost {
  std::vector<std::string>& calls;
  void PumpMessages() {}
  bool MessagePoint() {
    calls.push_back("MessagePoint");
    return true;
  }
  void Swap() { calls.push_back("Swap"); }
};

TEST(FrameArrays, OneDrawPerViewportInPlaceOfTheBatch) {
  struct Case {
    std::vector<Viewport> viewports;
    std::vector<std::string> expected;
  };
  const std::vector<std::string> view = {"LoadIdentity", "Translate", "Rotate", "Rotate",
                                         "DrawPrepared"};
  std::vector<std::string> one = {"Clear"};
  one.insert(one.end(), view.begin(), view.end());
  one.insert(one.end(), {"Flush", "MessagePoint", "Swap"});
  std::vector<std::string> two = {"Clear"};
  for (int i = 0; i < 2; ++i) {
    two.insert(two.end(), {"Viewport", "Perspective"});
    two.insert(two.end(), view.begin(), view.end());
  }
  two.insert(two.end(), {"Flush", "MessagePoint", "Swap"});
  const Case cases[] = {{{{0, 0, 640, 480}}, one}, {{{0, 0, 800, 600}, {800, 0, 640, 480}}, two}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.viewports.size() << " viewports");
    auto surface = support::LoadedSurface(12, 0.30f, 0.22f, 0.25f, 2);
    auto reference = support::LoadedSurface(12, 0.30f, 0.22f, 0.25f, 2);
    FrameAhead ahead;
    WholeStreamGl gl;
    SequenceHost host{gl.calls};
    ASSERT_TRUE(DrawFrame(host, gl, *surface, {600, 700}, c.viewports, ahead));
    EXPECT_EQ(gl.calls, c.expected);
    reference->ComputeFrame(600);
    CurrentColourGl calls;
    reference->PolygonisingPass(calls);
    ASSERT_EQ(gl.drawn.size(), c.viewports.size());
    for (const auto& drawn : gl.drawn) EXPECT_EQ(drawn, calls.vertices);
  }
}

}  // namespace
}  // namespace purunimo
