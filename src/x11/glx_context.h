// SPDX-License-Identifier: MIT
// The one GLX rendering context of the hack, current on its window for its whole life.
#pragma once

#include <GL/glx.h>
#include <X11/Xlib.h>

namespace purunimo {

class GlxContext {
 public:
  GlxContext(Display* display, XVisualInfo* visual, Window window);
  ~GlxContext();
  GlxContext(const GlxContext&) = delete;
  GlxContext& operator=(const GlxContext&) = delete;

  // Created and made current.
  bool Alive() const { return current_; }

 private:
  Display* display_;
  GLXContext context_ = nullptr;
  bool current_ = false;
};

}  // namespace purunimo
