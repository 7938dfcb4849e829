// SPDX-License-Identifier: MIT
// The drawing layer of the Linux front ends: the same frame as the Windows saver's calls,
// handed to OpenGL as one vertex array per viewport, with every buffer of the drawable
// cleared.
#pragma once

#include <GL/gl.h>

#include "render/gl_frame.h"
#include "session/frame_ahead.h"
#include "session/frame_arrays.h"

namespace purunimo {

// Colour and depth, and stencil when the current drawable has it. Clearing only some of a
// pixel's buffers makes software rasterisers write each pixel under a mask; clearing all of
// them is a plain fill.
GLbitfield DrawableBuffers();

// One draw call takes the frame instead of five calls a triangle, from the same prepared
// stream (FrameArrays holds the same bits). The layer lives as long as its host, so the
// array's storage is kept from frame to frame and filled once for all viewports.
class ArrayGlCalls : public OpenGlCalls {
 public:
  // The session's set-up on the current context: the buffers its drawable has are the ones
  // cleared.
  void SetFixedState(int16_t tone, bool wireframe) {
    SetFixedGlState(tone, wireframe);
    clearMask_ = DrawableBuffers();
  }

  void Clear() { glClear(clearMask_); }
  void DrawPrepared(const FrameAhead& ahead) {
    arrays_.Fill(ahead);
    if (arrays_.VertexCount() == 0) return;
    // Without a colour array, GL's current colour is the surface's, as in the calls.
    glInterleavedArrays(arrays_.Coloured() ? GL_C3F_V3F : GL_V3F, 0, arrays_.Floats().data());
    glDrawArrays(GL_TRIANGLES, 0, arrays_.VertexCount());
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
  }
  const FrameArrays& Arrays() const { return arrays_; }

 private:
  FrameArrays arrays_;
  GLbitfield clearMask_ = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
};

}  // namespace purunimo
