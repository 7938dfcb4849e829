// One frame of the saver picture, written once against a small GL-like interface so the
// same sequence drives OpenGL in the program and a recorder in the tests.
#pragma once

#include <concepts>
#include <cstdint>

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
  { gl.MessagePoint() } -> std::convertible_to<bool>;  // false: the saver is over, stop here
  gl.Swap();
};

// Draws the frame for animation time T (glDraw). Returns false when the message point
// ended the saver: then nothing more is drawn and the buffers are not swapped.
template <FrameGl G>
bool DrawFrame(G& gl, Surface& surface, int32_t T) {
  gl.Clear();
  gl.LoadIdentity();
  gl.Translate(0.0f, 0.0f, -2.5f);
  const ViewRotation view = ViewAngles(T);
  gl.Rotate(view.aboutY, 0.0f, 1.0f, 0.0f);
  gl.Rotate(view.aboutX, 1.0f, 0.0f, 0.0f);
  surface.ComputeFrame(T);
  gl.BeginTriangles();
  surface.PolygonisingPass(gl);
  gl.End();
  if (!gl.MessagePoint()) return false;
  gl.Swap();
  return true;
}

}  // namespace purunimo
