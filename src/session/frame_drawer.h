// SPDX-License-Identifier: MIT
// One frame of the saver picture, written once against a small GL-like interface so the
// same sequence drives OpenGL in the program and a recorder in the tests; the host gives
// the frame its message point and its swap.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>

#include "session/frame_ahead.h"
#include "session/projection.h"
#include "session/saver_host.h"
#include "surface/surface.h"

namespace purunimo {

// The drawing layer's set-up, which the session does once on a current context (host
// contract, saver_host.h): the fixed GL state for the tone and the polygon mode, and which
// buffers the drawable has, so that every clear clears them all.
template <class G>
concept FixedStateGl = requires(G& gl, int16_t tone, bool wireframe) {
  gl.SetFixedState(tone, wireframe);
};

// What a frame needs from its graphics layer: GL calls only. The layer is the vertex sink too.
template <class G>
concept FrameGl = VertexSink<G> && requires(G& gl, float f) {
  gl.Clear();  // colour and depth buffers, or every buffer the drawable has
  gl.LoadIdentity();
  gl.Translate(f, f, f);
  gl.Rotate(f, f, f, f);
  gl.BeginTriangles();
  gl.End();
  gl.Flush();  // let the renderer start on the batch
};

// The frame being drawn and the one after it, which is prepared ahead.
struct FrameTimes {
  int32_t now = 0;
  int32_t next = 0;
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

// The prepared stream as one batch of triangles; a layer that can take it whole (as vertex
// arrays) gets it in one call instead of the batch's calls.
template <FrameGl G>
void SendPrepared(G& gl, const FrameAhead& ahead) {
  if constexpr (requires { gl.DrawPrepared(ahead); }) {
    gl.DrawPrepared(ahead);
  } else {
    gl.BeginTriangles();
    ahead.Send(gl);
    gl.End();
  }
}

// Draws the frame for animation time T (glDraw). Returns false when the message point
// ended the saver: then nothing more is drawn and the buffers are not swapped.
template <SaverHost H, FrameGl G>
bool DrawFrame(H& host, G& gl, Surface& surface, int32_t T) {
  gl.Clear();
  SetViewTransform(gl, T);
  surface.ComputeFrame(T);
  gl.BeginTriangles();
  surface.PolygonisingPass(gl);
  gl.End();
  gl.Flush();
  if (!host.MessagePoint()) return false;
  host.Swap();
  return true;
}

// The same frame from the stream prepared ahead (worked out here when it holds another
// time); the following frame is prepared after the message point, before the swap waits
// for the renderer.
template <SaverHost H, FrameGl G>
bool DrawFrame(H& host, G& gl, Surface& surface, FrameTimes times, FrameAhead& ahead) {
  gl.Clear();
  SetViewTransform(gl, times.now);
  if (!ahead.Holds(times.now)) ahead.Prepare(surface, times.now);
  SendPrepared(gl, ahead);
  gl.Flush();
  if (!host.MessagePoint()) return false;
  ahead.Prepare(surface, times.next);
  host.Swap();
  return true;
}

// The per-viewport step, before each viewport's batch: that monitor's projection on the one
// drawable. A host with a surface per output first makes the viewport's surface current;
// a surface entered anew has buffers of its own and is cleared. False: nothing is drawn
// into this viewport.
template <SaverHost H, class G>
requires FrameGl<G> && ProjectionGl<G>
bool EnterViewport(H& host, G& gl, std::size_t index, const Viewport& viewport) {
  if constexpr (SurfacePerOutputHost<H>) {
    switch (host.EnterSurface(index)) {
      case SurfaceEntry::kSkip:
        return false;
      case SurfaceEntry::kNew:
        gl.Clear();
        break;
      case SurfaceEntry::kSame:
        break;
    }
  }
  SetProjection(gl, viewport);
  return true;
}

// The same frame in each viewport of a window that spans several monitors: computed once,
// the buffers cleared once, then per viewport its step (above), the view and the batch with
// the same stream; one swap for all. With a single viewport on the one drawable this is the
// frame above, whose projection is set outside the frame, when the window is activated; a
// host with a surface per output takes this way for any number of viewports. The
// viewports are read only before the message point, so that a change of the display layout
// handled there may replace them.
template <SaverHost H, class G>
requires FrameGl<G> && ProjectionGl<G>
bool DrawFrame(H& host, G& gl, Surface& surface, FrameTimes times,
               std::span<const Viewport> viewports, FrameAhead& ahead) {
  constexpr bool kSurfaces = SurfacePerOutputHost<H>;
  if (!kSurfaces && viewports.size() <= 1) return DrawFrame(host, gl, surface, times, ahead);
  if (!kSurfaces) gl.Clear();
  if (!ahead.Holds(times.now)) ahead.Prepare(surface, times.now);
  for (std::size_t i = 0; i < viewports.size(); ++i) {
    if (!EnterViewport(host, gl, i, viewports[i])) continue;
    SetViewTransform(gl, times.now);
    SendPrepared(gl, ahead);
  }
  gl.Flush();
  if (!host.MessagePoint()) return false;
  ahead.Prepare(surface, times.next);
  host.Swap();
  return true;
}

}  // namespace purunimo
