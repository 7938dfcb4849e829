// SPDX-License-Identifier: MIT
// What the session's tests share: a graphics layer that keeps one frame's view and stream
// bit for bit, the literal reference frame in the same form, and a host that records.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "surface/surface.h"
#include "surface_support.h"

namespace purunimo::support {

// A frame as the graphics layer saw it: the two rotation angles and the stream's bits.
struct SeenFrame {
  std::vector<float> angles;
  std::vector<uint32_t> stream;
  bool operator==(const SeenFrame&) const = default;
};

// Keeps the last frame; each Clear starts the next.
struct StreamGl {
  SeenFrame frame;
  BitRecorder recorder;
  void Clear() {
    frame = {};
    recorder.words.clear();
  }
  void LoadIdentity() {}
  void Translate(float, float, float) {}
  void Rotate(float angle, float, float, float) { frame.angles.push_back(angle); }
  void BeginTriangles() {}
  void Colour(float r, float g, float b) { recorder.Colour(r, g, b); }
  void Vertex(float x, float y, float z) { recorder.Vertex(x, y, z); }
  void End() { frame.stream = recorder.words; }
  void Flush() {}
};

// The literal reference frame for time T as StreamGl sees the saver's.
inline SeenFrame LiteralSeenFrame(Surface& surface, int32_t T) {
  const ViewRotation view = ViewAngles(T);
  return {{view.aboutY, view.aboutX}, LiteralStream(surface, T)};
}

// A host that calls back at each of its three calls; the message point answers as told.
struct RecordingHost {
  std::function<void()> onPump, onMessagePoint, onSwap;
  bool keepGoing = true;
  int pumps = 0, messagePoints = 0, swaps = 0;
  void PumpMessages() {
    ++pumps;
    if (onPump) onPump();
  }
  bool MessagePoint() {
    ++messagePoints;
    if (onMessagePoint) onMessagePoint();
    return keepGoing;
  }
  void Swap() {
    ++swaps;
    if (onSwap) onSwap();
  }
};

}  // namespace purunimo::support
