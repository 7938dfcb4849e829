// SPDX-License-Identifier: MIT
// The saver's surface on one output: a layer-shell overlay over the whole output (or,
// without a layer shell, a fullscreen xdg-shell window on it), what its picture is drawn
// into at the output's real pixels (an EGL window, or a framebuffer and the shared-memory
// buffers that take its pixels to the compositor) and the frame callback that paces it.
#pragma once

#include <EGL/egl.h>
#include <GL/gl.h>
#include <wayland-client.h>

#include <chrono>
#include <cstdint>

#include "session/reached_pixels.h"
#include "wayland/egl_context.h"
#include "wayland/shm_buffers.h"
#include "wayland/wayland_globals.h"

struct wl_egl_window;
struct zwlr_layer_surface_v1;
struct xdg_surface;
struct xdg_toplevel;

namespace purunimo {

class OutputSurface {
 public:
  using Clock = std::chrono::steady_clock;

  // The context outlives the surface.
  OutputSurface(const WaylandGlobals& globals, wl_output* output, const OutputState& state,
                EglContext& egl);
  ~OutputSurface();
  OutputSurface(const OutputSurface&) = delete;
  OutputSurface& operator=(const OutputSurface&) = delete;

  // Configured by the compositor and given what it is drawn into.
  bool Ready() const { return eglSurface_ != EGL_NO_SURFACE || framebuffer_ != 0; }
  // The compositor took it away, or what it is drawn into could not be had.
  bool Failed() const { return closed_ || failed_ || buffers_.Failed(); }
  // The user closed its window (xdg-shell only): the saver is to end.
  bool CloseRequested() const { return closeRequested_; }

  // Follows the latest configure and the output's scale; false when it could not. Called
  // between frames only, so that a frame's surfaces keep their sizes until its swap.
  bool Update(const OutputState& state);
  int Width() const { return bufferWidth_; }  // in the output's real pixels
  int Height() const { return bufferHeight_; }
  int Scale() const { return scale_; }

  // The previous frame is still on its way to the screen. A callback that has not come
  // for a while belongs to a surface the compositor does not show; it holds nobody up.
  bool Waiting(Clock::time_point now) const;

  // It is drawn into.
  bool MakeCurrent();
  // What this frame drew reaches these pixels (GL's way up); or every pixel.
  void Reached(const PixelBox& box) { reached_ = Union(reached_, box); }
  void ReachedEverywhere() { reached_ = {0, 0, bufferWidth_, bufferHeight_}; }
  // The keyboard asked for again, taken with the next commit: a compositor whose focused
  // layer surface went with its output need not give the focus to another one.
  void AskForTheKeyboard();
  // Asks for the next frame callback and shows the frame: the EGL swap, or the frame's
  // changed pixels into a free buffer, then that buffer (none free: not shown here).
  void Swap();

  wl_surface* Surface() const { return surface_; }

 private:
  static void OnLayerConfigure(void* data, zwlr_layer_surface_v1*, uint32_t serial, uint32_t width,
                               uint32_t height);
  static void OnLayerClosed(void* data, zwlr_layer_surface_v1*);
  static void OnXdgConfigure(void* data, xdg_surface* surface, uint32_t serial);
  static void OnToplevelConfigure(void* data, xdg_toplevel*, int32_t width, int32_t height,
                                  wl_array*);
  static void OnToplevelClose(void* data, xdg_toplevel*);
  static void OnFrameDone(void* data, wl_callback* callback, uint32_t);

  bool MakeFramebuffer();
  void AskForTheFrameCallback();
  void ShowInSharedMemory();

  const WaylandGlobals& globals_;
  EglContext& egl_;
  wl_surface* surface_ = nullptr;
  zwlr_layer_surface_v1* layer_ = nullptr;
  xdg_surface* xdgSurface_ = nullptr;
  xdg_toplevel* toplevel_ = nullptr;
  wl_egl_window* window_ = nullptr;
  EGLSurface eglSurface_ = EGL_NO_SURFACE;
  GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
  ShmBuffers buffers_;
  PixelBox reached_;
  wl_callback* frame_ = nullptr;
  Clock::time_point frameAsked_{};

  // The size in surface coordinates the compositor configured (0: none yet, or its
  // choice left to the client) and the one drawn at.
  int configuredWidth_ = 0, configuredHeight_ = 0;
  bool configured_ = false;
  int width_ = 0, height_ = 0, scale_ = 1;
  int bufferWidth_ = 0, bufferHeight_ = 0;
  bool closed_ = false, failed_ = false, closeRequested_ = false;
};

}  // namespace purunimo
