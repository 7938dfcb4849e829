// SPDX-License-Identifier: MIT
// The next frame worked out while the renderer still draws the current one, kept as the
// crossings of its triangles so that sending it costs little more than the calls.
#pragma once

#include <cstdint>
#include <vector>

#include "surface/surface.h"
#include "surface/vertex_colour.h"

namespace purunimo {

// Lump motion, field pass and polygonising pass go into the stream, which the next frame
// sends inside its batch. The processor and the renderer then work side by side instead of
// taking turns; the calls that reach the GL are the same as without it, bit for bit.
class FrameAhead {
 public:
  bool Holds(int32_t T) const { return ready_ && preparedFor_ == T; }
  // How many frames have been prepared: the saver prepares each once, for the time after
  // the one it draws, so that no frame is worked out twice.
  uint64_t Preparations() const { return preparations_; }

  void Prepare(Surface& surface, int32_t T) {
    surface.ComputeFrame(T);
    tone_ = surface.ColorTone;
    Recorder recorder{triangles_, triangles_.data(), triangles_.data() + triangles_.size()};
    surface.PolygonisingPass(recorder);
    count_ = size_t(recorder.out - triangles_.data());
    ready_ = true;
    preparedFor_ = T;
    ++preparations_;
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
  // The tinted channel t follows from s (TintedChannel), and the third vertex is drawn in
  // the second one's colour: 44 bytes a triangle instead of 60.
  struct StoredTriangle {
    Point3 p0;
    float s0;
    Point3 p1;
    float s1;
    Point3 p2;
  };
  // Writes through a plain cursor; the storage only grows (it keeps its size from frame to
  // frame, so after the first frames it is never checked for more than room).
  struct Recorder {
    std::vector<StoredTriangle>& storage;
    StoredTriangle* out;
    StoredTriangle* end;
    void Triangle(const Crossing& p0, const Crossing& p1, const Crossing& p2) {
      if (out == end) Grow();
      *out++ = {{p0.x, p0.y, p0.z}, p0.s, {p1.x, p1.y, p1.z}, p1.s, {p2.x, p2.y, p2.z}};
    }
    [[gnu::noinline]] void Grow() {
      const size_t used = size_t(out - storage.data());
      storage.resize(storage.empty() ? 4096 : 2 * storage.size());
      out = storage.data() + used;
      end = storage.data() + storage.size();
    }
  };

  template <int Tone, VertexSink S>
  void SendAll(S& sink) const {
    const StoredTriangle* t = triangles_.data();
    for (const StoredTriangle* last = t + count_; t != last; ++t) {
      const Crossing p0{t->p0.x, t->p0.y, t->p0.z, t->s0, TintedChannel(t->s0)};
      const Crossing p1{t->p1.x, t->p1.y, t->p1.z, t->s1, TintedChannel(t->s1)};
      SendTriangle<Tone>(p0, p1, t->p2, sink);
    }
  }

  bool ready_ = false;
  int32_t preparedFor_ = 0;
  uint64_t preparations_ = 0;
  int16_t tone_ = 0;
  std::vector<StoredTriangle> triangles_;  // the first count_ hold this frame's
  size_t count_ = 0;
};

}  // namespace purunimo
