// One frame of the saver picture, written once against a small GL-like interface so the
// same sequence drives OpenGL in the program and a recorder in the tests.
#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <vector>

#include "render/frame_loop.h"
#include "render/projection.h"
#include "surface/surface.h"

namespace purunimo {

// What a frame needs from its graphics layer. The layer is the vertex sink too.
template <class G>
concept FrameGl = VertexSink<G> && requires(G& gl, float f) {
  gl.Clear();  // colour and depth buffers
  gl.LoadIdentity();
  gl.Translate(f, f, f);
  gl.Rotate(f, f, f, f);
  gl.BeginTriangles();
  gl.End();
  gl.Flush();                                          // let the renderer start on the batch
  { gl.MessagePoint() } -> std::convertible_to<bool>;  // false: the saver is over, stop here
  gl.Swap();
};

// The next frame worked out while the renderer still draws the current one: lump motion,
// field pass and polygonising pass go into a stream, which the next frame sends inside its
// batch. The processor and the renderer then work side by side instead of taking turns;
// the calls that reach the GL are the same as without it.
class FrameAhead {
 public:
  explicit FrameAhead(int16_t renderSpeed) : renderSpeed_(renderSpeed) {}

  bool Holds(int32_t T) const { return ready_ && preparedFor_ == T; }
  int32_t Next(int32_t T) const { return AdvanceTime(T, renderSpeed_); }

  void Prepare(Surface& surface, int32_t T) {
    surface.ComputeFrame(T);
    stream_.clear();
    Recorder recorder{stream_};
    surface.PolygonisingPass(recorder);
    ready_ = true;
    preparedFor_ = T;
  }

  template <VertexSink S>
  void Send(S& sink) const {
    for (const Call& call : stream_) {
      if (call.colour) {
        sink.Colour(call.x, call.y, call.z);
      } else {
        sink.Vertex(call.x, call.y, call.z);
      }
    }
  }

 private:
  struct Call {
    float x, y, z;
    bool colour;
  };
  struct Recorder {
    std::vector<Call>& calls;
    void Colour(float r, float g, float b) { calls.push_back({r, g, b, true}); }
    void Vertex(float x, float y, float z) { calls.push_back({x, y, z, false}); }
  };

  int16_t renderSpeed_;
  bool ready_ = false;
  int32_t preparedFor_ = 0;
  std::vector<Call> stream_;  // keeps its capacity from frame to frame
};

// The eye 2.5 units in front of the lattice, turned with the animation time.
template <FrameGl G>
void SetViewTransform(G& gl, int32_t T) {
  gl.LoadIdentity();
  gl.Translate(0.0f, 0.0f, -2.5f);
  const ViewRotation view = ViewAngles(T);
  gl.Rotate(view.aboutY, 0.0f, 1.0f, 0.0f);
  gl.Rotate(view.aboutX, 1.0f, 0.0f, 0.0f);
}

// Draws the frame for animation time T (glDraw). Returns false when the message point
// ended the saver: then nothing more is drawn and the buffers are not swapped. With
// `ahead`, the following frame is prepared after the message point, before the swap waits
// for the renderer.
template <FrameGl G>
bool DrawFrame(G& gl, Surface& surface, int32_t T, FrameAhead* ahead = nullptr) {
  gl.Clear();
  SetViewTransform(gl, T);
  if (ahead) {
    if (!ahead->Holds(T)) ahead->Prepare(surface, T);
  } else {
    surface.ComputeFrame(T);
  }
  gl.BeginTriangles();
  if (ahead) {
    ahead->Send(gl);
  } else {
    surface.PolygonisingPass(gl);
  }
  gl.End();
  gl.Flush();
  if (!gl.MessagePoint()) return false;
  if (ahead) ahead->Prepare(surface, ahead->Next(T));
  gl.Swap();
  return true;
}

// The same frame in each viewport of a window that spans several monitors: computed once,
// the buffers cleared once, then per viewport its projection (that monitor's own aspect),
// the view and the batch with the same stream; one swap for all. With a single viewport
// this is the frame above, whose projection is set outside the frame, when the window is
// activated. The viewports are read only before the message point, so that a change of the
// display layout handled there may replace them.
template <class G>
requires FrameGl<G> && ProjectionGl<G>
bool DrawFrame(G& gl, Surface& surface, int32_t T, std::span<const Viewport> viewports,
               FrameAhead& ahead) {
  if (viewports.size() <= 1) return DrawFrame(gl, surface, T, &ahead);
  gl.Clear();
  if (!ahead.Holds(T)) ahead.Prepare(surface, T);
  for (const Viewport& viewport : viewports) {
    SetProjection(gl, viewport);
    SetViewTransform(gl, T);
    gl.BeginTriangles();
    ahead.Send(gl);
    gl.End();
  }
  gl.Flush();
  if (!gl.MessagePoint()) return false;
  ahead.Prepare(surface, ahead.Next(T));
  gl.Swap();
  return true;
}

}  // namespace purunimo
