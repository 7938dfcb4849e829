// SPDX-License-Identifier: MIT
// The one desktop-OpenGL context of the program, made through EGL on the Wayland display.
// A hardware driver draws into an EGL window surface per output and hands the picture on
// at the swap without a copy. A software rasteriser would copy every whole picture into the
// compositor's shared memory at its swap; there each output draws into a framebuffer of its
// own instead, whose changed pixels the program reads into shared memory itself.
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

  bool Alive() const { return context_ != EGL_NO_CONTEXT && error_.empty(); }
  const std::string& Error() const { return error_; }
  // Window surfaces (a hardware driver), else framebuffers read into shared memory.
  bool WindowSurfaces() const { return windowSurfaces_; }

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
  bool windowSurfaces_ = false;
  std::string error_;
};

}  // namespace purunimo
