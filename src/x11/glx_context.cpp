// Creating and releasing the GLX context; a direct context where the server allows it.
#include "x11/glx_context.h"

namespace purunimo {

GlxContext::GlxContext(Display* display, XVisualInfo* visual, Window window) : display_(display) {
  context_ = glXCreateContext(display, visual, nullptr, True);
  if (!context_) return;
  current_ = glXMakeCurrent(display, window, context_) == True;
}

GlxContext::~GlxContext() {
  if (!context_) return;
  glXMakeCurrent(display_, None, nullptr);
  glXDestroyContext(display_, context_);
}

}  // namespace purunimo
