// SPDX-License-Identifier: MIT
// The buffers a clear of the Linux front ends' frame covers, read from the current context.
#include "render/gl_array_frame.h"

namespace purunimo {

GLbitfield DrawableBuffers() {
  GLint stencilBits = 0;
  glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
  return GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | (stencilBits > 0 ? GL_STENCIL_BUFFER_BIT : 0);
}

}  // namespace purunimo
