// SPDX-License-Identifier: MIT
// Layer surface or xdg toplevel: both wait for their first configure before a buffer may
// be attached, and both are acknowledged before the commit that shows the new size.
//
// On a software rasteriser the picture is drawn into a framebuffer and read back into
// shared memory as GL has it, bottom row first; the surface's buffer transform has the
// compositor turn it upright, so the pixels are the ones drawn and the copy is one read.
// Only the pixels this frame or the buffer's last one reached are read: elsewhere both are
// the cleared tone.
#define GL_GLEXT_PROTOTYPES 1
#include "wayland/output_surface.h"

#include <GL/glext.h>
#include <wayland-egl.h>

#include <algorithm>
#include <climits>

#include "fractional-scale-client-protocol.h"
#include "layer-shell-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace purunimo {
namespace {

// A frame callback this late means the compositor does not show the surface (a disabled
// output, a hidden window): the others draw on without it.
constexpr std::chrono::milliseconds kUnshownAfter{250};

// The namespace idle managers and compositors' rules see the surfaces under.
constexpr char kNamespace[] = "purunimo";

}  // namespace

OutputSurface::OutputSurface(const WaylandGlobals& globals, wl_output* output, EglContext& egl)
    : globals_(globals), egl_(egl), buffers_(globals.shm) {
  surface_ = wl_compositor_create_surface(globals.compositor);
  // A fractional scale is shown through a viewport at the surface's size.
  if (globals.fractionalScale && globals.viewporter) {
    static const wp_fractional_scale_v1_listener listener = {OnPreferredScale};
    viewport_ = wp_viewporter_get_viewport(globals.viewporter, surface_);
    fraction_ =
        wp_fractional_scale_manager_v1_get_fractional_scale(globals.fractionalScale, surface_);
    wp_fractional_scale_v1_add_listener(fraction_, &listener, this);
  }
  // Version 2 brings the transform; before it the rows are turned over while read.
  if (!egl.WindowSurfaces() && globals.compositorVersion >= 2) {
    wl_surface_set_buffer_transform(surface_, WL_OUTPUT_TRANSFORM_FLIPPED_180);
  }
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
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (colour_) glDeleteTextures(1, &colour_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  if (frame_) wl_callback_destroy(frame_);
  if (fraction_) wp_fractional_scale_v1_destroy(fraction_);
  if (viewport_) wp_viewport_destroy(viewport_);
  if (layer_) zwlr_layer_surface_v1_destroy(layer_);
  if (toplevel_) xdg_toplevel_destroy(toplevel_);
  if (xdgSurface_) xdg_surface_destroy(xdgSurface_);
  wl_surface_destroy(surface_);
}

bool OutputSurface::Update(const OutputState& state) {
  if (!configured_ || Failed()) return false;
  int width = configuredWidth_, height = configuredHeight_;
  if (width <= 0 || height <= 0) {
    // A fullscreen window the compositor leaves to us: the output's size in its units.
    const LogicalRect area = OutputArea(state);
    width = area.width;
    height = area.height;
  }
  if (width <= 0 || height <= 0) return false;
  // Real pixels: the buffer is the surface at the preferred fractional scale, shown at the
  // surface's size by its viewport; else at the output's whole scale, which the compositor
  // is told; before wl_compositor 3 neither can be told, and a buffer pixel is a unit.
  const bool fractional = viewport_ && preferredScale_ > 0;
  const uint32_t whole = state.scale > 0 ? uint32_t(state.scale) : 1;
  const uint32_t scale = fractional                        ? preferredScale_
                         : globals_.compositorVersion >= 3 ? whole * kWholeScale
                                                           : kWholeScale;
  // Beyond any framebuffer GL makes (and the products below stay ints).
  constexpr int64_t kLargest = 1 << 15;
  if (int64_t(std::max(width, height)) * scale > kLargest * kWholeScale) {
    failed_ = true;
    return false;
  }
  if (Ready() && width == width_ && height == height_ && scale == scale_) return true;
  width_ = width;
  height_ = height;
  scale_ = scale;
  bufferWidth_ = ScaledLength(width, scale);
  bufferHeight_ = ScaledLength(height, scale);
  if (fractional) {
    wl_surface_set_buffer_scale(surface_, 1);
    wp_viewport_set_destination(viewport_, width, height);
  } else if (globals_.compositorVersion >= 3) {
    wl_surface_set_buffer_scale(surface_, int32_t(whole));
  }
  if (egl_.WindowSurfaces()) {
    if (!window_) {
      window_ = wl_egl_window_create(surface_, bufferWidth_, bufferHeight_);
      if (window_) eglSurface_ = egl_.MakeSurface(window_);
      if (eglSurface_ == EGL_NO_SURFACE) failed_ = true;
      return !failed_;
    }
    wl_egl_window_resize(window_, bufferWidth_, bufferHeight_, 0, 0);
    return true;
  }
  buffers_.Resize(bufferWidth_, bufferHeight_);
  if (!MakeFramebuffer()) failed_ = true;
  return !failed_;
}

// Colour and depth as the Windows saver's pixel format has them: 8 bits a channel (the
// alpha is never shown), 16 depth bits, no stencil. The colour is a texture given its
// pixels' order as blue, green, red, alpha, which Mesa then keeps as they come: read into
// the compositor's XRGB8888, the rows are plain copies (a renderbuffer would be red first,
// and every pixel swizzled on the way).
bool OutputSurface::MakeFramebuffer() {
  if (!framebuffer_) {
    glGenFramebuffers(1, &framebuffer_);
    glGenTextures(1, &colour_);
    glGenRenderbuffers(1, &depth_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glBindTexture(GL_TEXTURE_2D, colour_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, bufferWidth_, bufferHeight_, 0, GL_BGRA, GL_UNSIGNED_BYTE,
               nullptr);
  glBindTexture(GL_TEXTURE_2D, 0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, bufferWidth_, bufferHeight_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

bool OutputSurface::MakeCurrent() {
  if (eglSurface_ != EGL_NO_SURFACE) return egl_.MakeCurrent(eglSurface_);
  if (!framebuffer_) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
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

void OutputSurface::AskForTheFrameCallback() {
  if (frame_) return;
  static const wl_callback_listener listener = {OnFrameDone};
  frame_ = wl_surface_frame(surface_);
  wl_callback_add_listener(frame_, &listener, this);
  frameAsked_ = Clock::now();
}

void OutputSurface::Swap() {
  if (eglSurface_ != EGL_NO_SURFACE) {
    reached_ = {};
    AskForTheFrameCallback();  // the swap commits it
    egl_.Swap(eglSurface_);
    return;
  }
  ShowInSharedMemory();
}

void OutputSurface::ShowInSharedMemory() {
  const PixelBox reached = reached_;
  reached_ = {};
  if (!MakeCurrent()) return;
  const auto target = buffers_.Take(reached);
  if (!target) return;
  const PixelBox& write = target->write;
  const int width = write.x1 - write.x0;
  if (!write.Empty()) {
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, bufferWidth_);
    uint8_t* const first = target->pixels + size_t(write.x0) * 4;
    if (globals_.compositorVersion >= 2) {
      glReadPixels(write.x0, write.y0, width, write.y1 - write.y0, GL_BGRA, GL_UNSIGNED_BYTE,
                   first + size_t(write.y0) * size_t(target->stride));
    } else {
      for (int y = write.y0; y < write.y1; ++y) {
        glReadPixels(write.x0, y, width, 1, GL_BGRA, GL_UNSIGNED_BYTE,
                     first + size_t(bufferHeight_ - 1 - y) * size_t(target->stride));
      }
    }
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  }
  AskForTheFrameCallback();
  wl_surface_attach(surface_, target->buffer, 0, 0);
  if (globals_.compositorVersion >= 4) {
    // In the buffer's own rows, which are GL's.
    if (!write.Empty()) {
      wl_surface_damage_buffer(surface_, write.x0, write.y0, width, write.y1 - write.y0);
    }
  } else {
    wl_surface_damage(surface_, 0, 0, INT32_MAX, INT32_MAX);
  }
  wl_surface_commit(surface_);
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

void OutputSurface::Parts(std::size_t own, std::span<const LogicalRect> outputs,
                          std::vector<WindowPart>& parts) const {
  if (toplevel_) {
    WindowParts(width_, height_, own, outputs, parts);
    return;
  }
  parts.clear();
  parts.push_back({own, {0, 0, width_, height_}});
}

// In 120ths; taken at the next Update, between frames.
void OutputSurface::OnPreferredScale(void* data, wp_fractional_scale_v1*, uint32_t scale) {
  static_cast<OutputSurface*>(data)->preferredScale_ = scale;
}

void OutputSurface::OnFrameDone(void* data, wl_callback* callback, uint32_t) {
  auto* self = static_cast<OutputSurface*>(data);
  wl_callback_destroy(callback);
  if (self->frame_ == callback) self->frame_ = nullptr;
}

}  // namespace purunimo
