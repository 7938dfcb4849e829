// One frame of the saver picture, written once against a small GL-like interface so the
// same sequence drives OpenGL in the program and a recorder in the tests.
#pragma once

#include <concepts>
#include <cstdint>

#include "saver/frame_loop.h"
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

// The field of the next frame, computed while the renderer still draws the current one:
// the processor and the renderer then work side by side instead of taking turns. The
// triangles drawn are the same as without it.
class FieldAhead {
 public:
  explicit FieldAhead(int16_t renderSpeed) : renderSpeed_(renderSpeed) {}
  bool Holds(int32_t T) const { return ready_ && preparedFor_ == T; }
  int32_t Next(int32_t T) const { return AdvanceTime(T, renderSpeed_); }
  void Prepared(int32_t T) {
    ready_ = true;
    preparedFor_ = T;
  }

 private:
  int16_t renderSpeed_;
  bool ready_ = false;
  int32_t preparedFor_ = 0;
};

// Draws the frame for animation time T (glDraw). Returns false when the message point
// ended the saver: then nothing more is drawn and the buffers are not swapped. With
// `ahead`, the field of the following frame is computed after the message point, before
// the swap waits for the renderer.
template <FrameGl G>
bool DrawFrame(G& gl, Surface& surface, int32_t T, FieldAhead* ahead = nullptr) {
  gl.Clear();
  gl.LoadIdentity();
  gl.Translate(0.0f, 0.0f, -2.5f);
  const ViewRotation view = ViewAngles(T);
  gl.Rotate(view.aboutY, 0.0f, 1.0f, 0.0f);
  gl.Rotate(view.aboutX, 1.0f, 0.0f, 0.0f);
  if (!ahead || !ahead->Holds(T)) surface.ComputeFrame(T);
  gl.BeginTriangles();
  surface.PolygonisingPass(gl);
  gl.End();
  gl.Flush();
  if (!gl.MessagePoint()) return false;
  if (ahead) {
    const int32_t next = ahead->Next(T);
    surface.ComputeFrame(next);
    ahead->Prepared(next);
  }
  gl.Swap();
  return true;
}

}  // namespace purunimo
