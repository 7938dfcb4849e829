// SPDX-License-Identifier: MIT
// The frame prepared ahead laid out as one vertex array (colour and position per vertex),
// so that a GL layer draws it with one call instead of five calls a triangle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "session/frame_ahead.h"
#include "session/reached_pixels.h"

namespace purunimo {

class FrameArrays {
 public:
  // Floats per vertex: r, g, b, x, y, z when coloured (GL's C3F_V3F), else x, y, z.
  int Stride() const { return coloured_ ? 6 : 3; }
  bool Coloured() const { return coloured_; }
  int VertexCount() const { return int(used_ / size_t(Stride())); }
  std::span<const float> Floats() const { return {floats_.data(), used_}; }
  // The positions' box, worked out once for the frame laid out, however many viewports
  // ask; only a host that copies where a picture changed asks.
  const PositionBounds& Bounds() const {
    if (!boundsKnown_) {
      bounds_ = BoundsOf(Floats(), Stride(), coloured_ ? 3 : 0);
      boundsKnown_ = true;
    }
    return bounds_;
  }

  // Lays out ahead's stream unless this copy holds it already. The values are the ones the
  // stream's own Colour and Vertex calls carry, written by the same code, so they are the
  // same bits; the third vertex of a triangle repeats the second one's colour, which is
  // what GL's current colour gives it in the calls.
  void Fill(const FrameAhead& ahead) {
    if (source_ == &ahead && preparations_ == ahead.Preparations()) return;
    source_ = &ahead;
    preparations_ = ahead.Preparations();
    boundsKnown_ = false;
    coloured_ = ahead.Coloured();
    const size_t needed = ahead.TriangleCount() * 3 * size_t(Stride());
    if (floats_.size() < needed) floats_.resize(needed);
    if (coloured_) {
      Writer<true> writer{floats_.data()};
      ahead.Send(writer);
      used_ = size_t(writer.out - floats_.data());
    } else {
      Writer<false> writer{floats_.data()};
      ahead.Send(writer);
      used_ = size_t(writer.out - floats_.data());
    }
  }

 private:
  template <bool WithColour>
  struct Writer {
    float* out;
    float r = 0, g = 0, b = 0;
    void Colour(float red, float green, float blue) {
      r = red;
      g = green;
      b = blue;
    }
    void Vertex(float x, float y, float z) {
      if constexpr (WithColour) {
        out[0] = r;
        out[1] = g;
        out[2] = b;
        out += 3;
      }
      out[0] = x;
      out[1] = y;
      out[2] = z;
      out += 3;
    }
  };

  const FrameAhead* source_ = nullptr;
  uint64_t preparations_ = 0;
  bool coloured_ = false;
  std::vector<float> floats_;  // the first used_ hold the frame; the storage only grows
  size_t used_ = 0;
  mutable PositionBounds bounds_;
  mutable bool boundsKnown_ = false;
};

}  // namespace purunimo
