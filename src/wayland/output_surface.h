// SPDX-License-Identifier: MIT
// The saver's surface on one output: a layer-shell overlay over the whole output (or,
// without a layer shell, a fullscreen xdg-shell window on it), what its picture is drawn
// into at the output's real pixels (an EGL window, or a framebuffer and the shared-memory
// buffers that take its pixels to the compositor; at the compositor's preferred fractional
// scale where it tells one) and the frame callback that paces it.
#pragma once

#include <EGL/egl.h>
#include <GL/gl.h>
#include <wayland-client.h>

#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

#include "session/reached_pixels.h"
#include "wayland/egl_context.h"
#include "wayland/shm_buffers.h"
#include "wayland/surface_parts.h"
#include "wayland/wayland_globals.h"

struct wl_egl_window;
struct zwlr_layer_surface_v1;
struct xdg_surface;
struct xdg_toplevel;
struct wp_viewport;
struct wp_fractional_scale_v1;

namespace purunimo {

class OutputSurface {
 public:
  using Clock = std::chrono::steady_clock;

  // The context outlives the surface.
  OutputSurface(const WaylandGlobals& globals, wl_output* output, EglContext& egl);
  ~OutputSurface();
  OutputSurface(const OutputSurface&) = delete;
  OutputSurface& operator=(const OutputSurface&) = delete;

  // Configured by the compositor and given what it is drawn into.
  bool Ready() const { return eglSurface_ != EGL_NO_SURFACE || framebuffer_ != 0; }
  // The compositor took it away, or what it is drawn into could not be had.
  bool Failed() const { return closed_ || failed_ || buffers_.Failed(); }
  // The user closed its window (xdg-shell only): the saver is to end.
  bool CloseRequested() const { return closeRequested_; }

  // Follows the latest configure and the output's scale (the preferred fractional one where
  // the compositor tells it); false when it could not. Called between frames only, so that
  // a frame's surfaces keep their sizes until its swap.
  bool Update(const OutputState& state);
  int Width() const { return bufferWidth_; }  // in the output's real pixels
  int Height() const { return bufferHeight_; }
  uint32_t Scale() const { return scale_; }  // in 120ths

  // The outputs' parts of this surface, which is on output `own` of `outputs`: a layer
  // surface is its output's alone, a window may span several (WindowParts).
  void Parts(std::size_t own, std::span<const LogicalRect> outputs,
             std::vector<WindowPart>& parts) const;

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
  static void OnPreferredScale(void* data, wp_fractional_scale_v1*, uint32_t scale);

  bool MakeFramebuffer();
  void AskForTheFrameCallback();
  void ShowInSharedMemory();

  const WaylandGlobals& globals_;
  EglContext& egl_;
  wl_surface* surface_ = nullptr;
  zwlr_layer_surface_v1* layer_ = nullptr;
  xdg_surface* xdgSurface_ = nullptr;
  xdg_toplevel* toplevel_ = nullptr;
  wp_viewport* viewport_ = nullptr;
  wp_fractional_scale_v1* fraction_ = nullptr;
  wl_egl_window* window_ = nullptr;
  EGLSurface eglSurface_ = EGL_NO_SURFACE;
  GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
  ShmBuffers buffers_;
  PixelBox reached_;
  wl_callback* frame_ = nullptr;
  Clock::time_point frameAsked_{};

  // The size in surface coordinates the compositor configured (0: none yet, or its
  // choice left to the client) and the one drawn at; the preferred fractional scale (0:
  // none told) and the scale drawn at, in 120ths.
  int configuredWidth_ = 0, configuredHeight_ = 0;
  bool configured_ = false;
  uint32_t preferredScale_ = 0;
  int width_ = 0, height_ = 0;
  uint32_t scale_ = kWholeScale;
  int bufferWidth_ = 0, bufferHeight_ = 0;
  bool closed_ = false, failed_ = false, closeRequested_ = false;
};

}  // namespace purunimo
