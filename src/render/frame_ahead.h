// The next frame worked out while the renderer still draws the current one, kept as the
// crossings of its triangles so that sending it costs little more than the calls.
#pragma once

#include <cstdint>
#include <vector>

#include "surface/surface.h"

namespace purunimo {

// Lump motion, field pass and polygonising pass go into the stream, which the next frame
// sends inside its batch. The processor and the renderer then work side by side instead of
// taking turns; the calls that reach the GL are the same as without it, bit for bit.
class FrameAhead {
 public:
  bool Holds(int32_t T) const { return ready_ && preparedFor_ == T; }

  void Prepare(Surface& surface, int32_t T) {
    surface.ComputeFrame(T);
    triangles_.clear();
    tone_ = surface.ColorTone;
    Recorder recorder{triangles_};
    surface.PolygonisingPass(recorder);
    ready_ = true;
    preparedFor_ = T;
  }

  template <VertexSink S>
  void Send(S& sink) const {
    switch (tone_) {
      case 0:
        SendAll<0>(sink);
        break;
      case 1:
        SendAll<1>(sink);
        break;
      case 2:
        SendAll<2>(sink);
        break;
      default:
        SendAll<-1>(sink);
        break;
    }
  }

 private:
  struct StoredTriangle {
    Crossing p0, p1, p2;
  };
  struct Recorder {
    std::vector<StoredTriangle>& triangles;
    void Triangle(const Crossing& p0, const Crossing& p1, const Crossing& p2) {
      triangles.push_back({p0, p1, p2});
    }
  };

  template <int Tone, VertexSink S>
  void SendAll(S& sink) const {
    for (const StoredTriangle& t : triangles_) SendTriangle<Tone>(t.p0, t.p1, t.p2, sink);
  }

  bool ready_ = false;
  int32_t preparedFor_ = 0;
  int16_t tone_ = 0;
  std::vector<StoredTriangle> triangles_;  // keeps its capacity from frame to frame
};

}  // namespace purunimo
