// SPDX-License-Identifier: MIT
// Layer surface or xdg toplevel: both wait for their first configure before a buffer may
// be attached, and both are acknowledged before the commit that shows the new size.
#include "wayland/output_surface.h"

#include <wayland-egl.h>

#include "layer-shell-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace purunimo {
namespace {

// A frame callback this late means the compositor does not show the surface (a disabled
// output, a hidden window): the others draw on without it.
constexpr std::chrono::milliseconds kUnshownAfter{250};

// The namespace idle managers and compositors' rules see the surfaces under.
constexpr char kNamespace[] = "purunimo";

}  // namespace

OutputSurface::OutputSurface(const WaylandGlobals& globals, wl_output* output,
                             const OutputState& state, EglContext& egl)
    : globals_(globals), egl_(egl), scale_(state.scale > 0 ? state.scale : 1) {
  surface_ = wl_compositor_create_surface(globals.compositor);
  if (globals.layerShell) {
    static const zwlr_layer_surface_v1_listener listener = {OnLayerConfigure, OnLayerClosed};
    layer_ = zwlr_layer_shell_v1_get_layer_surface(globals.layerShell, surface_, output,
                                                   ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, kNamespace);
    zwlr_layer_surface_v1_add_listener(layer_, &listener, this);
    zwlr_layer_surface_v1_set_anchor(
        layer_, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                    ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    zwlr_layer_surface_v1_set_size(layer_, 0, 0);  // the whole output
    // Over panels too, not pushed aside by their zones.
    zwlr_layer_surface_v1_set_exclusive_zone(layer_, -1);
    zwlr_layer_surface_v1_set_keyboard_interactivity(
        layer_, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
  } else {
    static const xdg_surface_listener surfaceListener = {OnXdgConfigure};
    // xdg_wm_base is bound at version 3: no bounds or capabilities (version 4 and 5) come.
    static const xdg_toplevel_listener toplevelListener = {OnToplevelConfigure, OnToplevelClose,
                                                           nullptr, nullptr};
    xdgSurface_ = xdg_wm_base_get_xdg_surface(globals.wmBase, surface_);
    xdg_surface_add_listener(xdgSurface_, &surfaceListener, this);
    toplevel_ = xdg_surface_get_toplevel(xdgSurface_);
    xdg_toplevel_add_listener(toplevel_, &toplevelListener, this);
    xdg_toplevel_set_title(toplevel_, "Purunimo");
    xdg_toplevel_set_app_id(toplevel_, kNamespace);
    xdg_toplevel_set_fullscreen(toplevel_, output);
  }
  wl_surface_commit(surface_);
}

OutputSurface::~OutputSurface() {
  if (eglSurface_ != EGL_NO_SURFACE) egl_.DestroySurface(eglSurface_);
  if (window_) wl_egl_window_destroy(window_);
  if (frame_) wl_callback_destroy(frame_);
  if (layer_) zwlr_layer_surface_v1_destroy(layer_);
  if (toplevel_) xdg_toplevel_destroy(toplevel_);
  if (xdgSurface_) xdg_surface_destroy(xdgSurface_);
  wl_surface_destroy(surface_);
}

bool OutputSurface::Update(const OutputState& state) {
  if (!configured_ || Failed()) return false;
  int width = configuredWidth_, height = configuredHeight_;
  const int scale = state.scale > 0 ? state.scale : 1;
  if (width <= 0 || height <= 0) {
    // A fullscreen window the compositor leaves to us: the output's mode in its units.
    width = state.modeWidth / scale;
    height = state.modeHeight / scale;
  }
  if (width <= 0 || height <= 0) return false;
  if (Ready() && width == width_ && height == height_ && scale == scale_) return true;
  width_ = width;
  height_ = height;
  scale_ = scale;
  bufferWidth_ = width * scale;
  bufferHeight_ = height * scale;
  // Real pixels: the buffer is scale times the surface, and the compositor told so.
  if (globals_.compositorVersion >= 3) {
    wl_surface_set_buffer_scale(surface_, scale);
  } else {
    bufferWidth_ = width;
    bufferHeight_ = height;
  }
  if (!window_) {
    window_ = wl_egl_window_create(surface_, bufferWidth_, bufferHeight_);
    if (window_) eglSurface_ = egl_.MakeSurface(window_);
    if (eglSurface_ == EGL_NO_SURFACE) failed_ = true;
    return !failed_;
  }
  wl_egl_window_resize(window_, bufferWidth_, bufferHeight_, 0, 0);
  return true;
}

void OutputSurface::AskForTheKeyboard() {
  if (layer_) {
    zwlr_layer_surface_v1_set_keyboard_interactivity(
        layer_, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
  }
}

bool OutputSurface::Waiting(Clock::time_point now) const {
  return frame_ && now - frameAsked_ < kUnshownAfter;
}

void OutputSurface::Swap() {
  if (!frame_) {
    static const wl_callback_listener listener = {OnFrameDone};
    frame_ = wl_surface_frame(surface_);
    wl_callback_add_listener(frame_, &listener, this);
    frameAsked_ = Clock::now();
  }
  egl_.Swap(eglSurface_);
}

void OutputSurface::OnLayerConfigure(void* data, zwlr_layer_surface_v1* layer, uint32_t serial,
                                     uint32_t width, uint32_t height) {
  auto* self = static_cast<OutputSurface*>(data);
  self->configuredWidth_ = int(width);
  self->configuredHeight_ = int(height);
  self->configured_ = true;
  zwlr_layer_surface_v1_ack_configure(layer, serial);
}

void OutputSurface::OnLayerClosed(void* data, zwlr_layer_surface_v1*) {
  static_cast<OutputSurface*>(data)->closed_ = true;
}

void OutputSurface::OnXdgConfigure(void* data, xdg_surface* surface, uint32_t serial) {
  static_cast<OutputSurface*>(data)->configured_ = true;
  xdg_surface_ack_configure(surface, serial);
}

void OutputSurface::OnToplevelConfigure(void* data, xdg_toplevel*, int32_t width, int32_t height,
                                        wl_array*) {
  auto* self = static_cast<OutputSurface*>(data);
  self->configuredWidth_ = width;
  self->configuredHeight_ = height;
}

// A window closed by the user (its compositor's close binding) ends the saver, as the X
// hack's own window ends with its close box.
void OutputSurface::OnToplevelClose(void* data, xdg_toplevel*) {
  static_cast<OutputSurface*>(data)->closeRequested_ = true;
}

void OutputSurface::OnFrameDone(void* data, wl_callback* callback, uint32_t) {
  auto* self = static_cast<OutputSurface*>(data);
  wl_callback_destroy(callback);
  if (self->frame_ == callback) self->frame_ = nullptr;
}

}  // namespace purunimo
