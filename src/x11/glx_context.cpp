// SPDX-License-Identifier: MIT
// Creating and releasing the GLX context; a direct context where the server allows it.
#include "x11/glx_context.h"

#include "x11/x_errors.h"

namespace purunimo {

GlxContext::GlxContext(Display* display, XVisualInfo* visual, Window window) : display_(display) {
  context_ = glXCreateContext(display, visual, nullptr, True);
  if (!context_) return;
  // A window GL cannot draw into may only say so in an error after the call.
  const unsigned long errors = XErrorCount();
  current_ = glXMakeCurrent(display, window, context_) == True;
  XSync(display, False);
  current_ = current_ && XErrorCount() == errors;
}

GlxContext::~GlxContext() {
  if (!context_) return;
  glXMakeCurrent(display_, None, nullptr);
  glXDestroyContext(display_, context_);
}

}  // namespace purunimo
