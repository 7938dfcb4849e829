// SPDX-License-Identifier: MIT
// The configuration asks what the Windows saver's pixel format does: 24 colour bits, no
// alpha (the surfaces are opaque), a 16-bit depth buffer, double buffered. The context is
// current from the start on no surface (EGL_KHR_surfaceless_context), so that the driver
// can be asked what it is before any surface exists.
#include "wayland/egl_context.h"

#include <EGL/eglext.h>
#include <GL/gl.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "session/rasteriser_threads.h"

namespace purunimo {
namespace {

// EGL lists the deepest colour first, so Mesa's first match has 10 bits a channel: the
// rasteriser would pack every fragment into a format the compositor then converts back,
// and the colours would not be the Windows saver's. The first plain 8-bit opaque,
// single-sampled one is taken, as EGL orders the rest (the smallest depth buffer first).
EGLConfig PickConfig(EGLDisplay display, const std::vector<EGLConfig>& configs, EGLint count) {
  for (EGLint i = 0; i < count; ++i) {
    EGLint red = 0, green = 0, blue = 0, alpha = 0, samples = 0;
    eglGetConfigAttrib(display, configs[i], EGL_RED_SIZE, &red);
    eglGetConfigAttrib(display, configs[i], EGL_GREEN_SIZE, &green);
    eglGetConfigAttrib(display, configs[i], EGL_BLUE_SIZE, &blue);
    eglGetConfigAttrib(display, configs[i], EGL_ALPHA_SIZE, &alpha);
    eglGetConfigAttrib(display, configs[i], EGL_SAMPLES, &samples);
    if (red == 8 && green == 8 && blue == 8 && alpha == 0 && samples == 0) return configs[i];
  }
  return configs[0];
}

// PURUNIMO_WAYLAND_PRESENT=window or =shm chooses the way the pictures go to the compositor
// whatever the driver; the tests take the window surfaces' way on the software rasteriser.
bool UseWindowSurfaces() {
  const char* chosen = std::getenv("PURUNIMO_WAYLAND_PRESENT");
  if (chosen && std::strcmp(chosen, "window") == 0) return true;
  if (chosen && std::strcmp(chosen, "shm") == 0) return false;
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return DriverOfRenderer(renderer ? renderer : "") == GlDriver::Hardware;
}

}  // namespace

EglContext::EglContext(wl_display* display) {
  display_ = eglGetPlatformDisplay(EGL_PLATFORM_WAYLAND_KHR, display, nullptr);
  if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, nullptr, nullptr)) {
    error_ = "no EGL for the Wayland display";
    display_ = EGL_NO_DISPLAY;
    return;
  }
  // Immediate mode and the matrix stack: desktop OpenGL, which OpenGL ES has neither of.
  if (!eglBindAPI(EGL_OPENGL_API)) {
    error_ = "EGL offers no desktop OpenGL";
    return;
  }
  const EGLint attributes[] = {EGL_SURFACE_TYPE,
                               EGL_WINDOW_BIT,
                               EGL_RENDERABLE_TYPE,
                               EGL_OPENGL_BIT,
                               EGL_RED_SIZE,
                               8,
                               EGL_GREEN_SIZE,
                               8,
                               EGL_BLUE_SIZE,
                               8,
                               EGL_ALPHA_SIZE,
                               0,
                               EGL_DEPTH_SIZE,
                               16,
                               EGL_NONE};
  EGLint count = 0;
  if (!eglChooseConfig(display_, attributes, nullptr, 0, &count) || count < 1) {
    error_ = "no EGL configuration with 24 colour and 16 depth bits";
    return;
  }
  std::vector<EGLConfig> configs(static_cast<size_t>(count));
  eglChooseConfig(display_, attributes, configs.data(), count, &count);
  config_ = PickConfig(display_, configs, count);
  context_ = eglCreateContext(display_, config_, EGL_NO_CONTEXT, nullptr);
  if (context_ == EGL_NO_CONTEXT) {
    error_ = "no OpenGL context";
    return;
  }
  if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
    error_ = "EGL cannot make the context current without a window surface";
    return;
  }
  windowSurfaces_ = UseWindowSurfaces();
}

EglContext::~EglContext() {
  if (display_ == EGL_NO_DISPLAY) return;
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
  eglTerminate(display_);
}

EGLSurface EglContext::MakeSurface(wl_egl_window* window) {
  EGLSurface surface = eglCreatePlatformWindowSurface(display_, config_, window, nullptr);
  if (surface == EGL_NO_SURFACE) return surface;
  // The interval belongs to the surface current when it is set.
  if (MakeCurrent(surface)) eglSwapInterval(display_, 0);
  return surface;
}

void EglContext::DestroySurface(EGLSurface surface) {
  if (surface == current_) {
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
    current_ = EGL_NO_SURFACE;
  }
  eglDestroySurface(display_, surface);
}

bool EglContext::MakeCurrent(EGLSurface surface) {
  if (surface == current_) return true;
  if (!eglMakeCurrent(display_, surface, surface, context_)) return false;
  current_ = surface;
  return true;
}

void EglContext::Swap(EGLSurface surface) {
  if (MakeCurrent(surface)) eglSwapBuffers(display_, surface);
}

}  // namespace purunimo
