// SPDX-License-Identifier: MIT
// The one desktop-OpenGL context of the program, made through EGL on the Wayland display,
// and the window surfaces it draws into, one per output.
#pragma once

#include <EGL/egl.h>
#include <wayland-client.h>

#include <string>

struct wl_egl_window;

namespace purunimo {

class EglContext {
 public:
  explicit EglContext(wl_display* display);
  ~EglContext();
  EglContext(const EglContext&) = delete;
  EglContext& operator=(const EglContext&) = delete;

  bool Alive() const { return context_ != EGL_NO_CONTEXT; }
  const std::string& Error() const { return error_; }

  // A surface for the window, current at once with no swap interval: frame callbacks pace
  // the program, and a surface nobody shows must not hold up the others' swaps.
  EGLSurface MakeSurface(wl_egl_window* window);
  void DestroySurface(EGLSurface surface);
  bool MakeCurrent(EGLSurface surface);
  void Swap(EGLSurface surface);

 private:
  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLConfig config_ = nullptr;
  EGLContext context_ = EGL_NO_CONTEXT;
  EGLSurface current_ = EGL_NO_SURFACE;
  std::string error_;
};

}  // namespace purunimo
