// SPDX-License-Identifier: MIT
// The Wayland objects every part of the program reaches for: the compositor, the shells
// (the layer shell, else xdg-shell's fullscreen windows), shared memory, the fractional
// scale and the viewports that show it, the outputs' logical places, the idle notifier, and
// one output's announced state.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <string>

struct zwlr_layer_shell_v1;
struct xdg_wm_base;
struct zxdg_output_manager_v1;
struct wp_viewporter;
struct wp_fractional_scale_manager_v1;
struct ext_idle_notifier_v1;

namespace purunimo {

struct WaylandGlobals {
  wl_compositor* compositor = nullptr;
  uint32_t compositorVersion = 0;
  zwlr_layer_shell_v1* layerShell = nullptr;
  xdg_wm_base* wmBase = nullptr;
  wl_shm* shm = nullptr;  // the pictures go to the compositor in its shared memory
  zxdg_output_manager_v1* xdgOutputs = nullptr;
  // Both, or buffers at a fractional scale cannot be shown at the surface's size.
  wp_viewporter* viewporter = nullptr;
  wp_fractional_scale_manager_v1* fractionalScale = nullptr;
  ext_idle_notifier_v1* idleNotifier = nullptr;
};

// What wl_output told, complete once `done` came (or, before version 2, at once).
struct OutputState {
  int32_t scale = 1;
  int x = 0, y = 0;                   // wl_output's position in the compositor's space
  int transform = 0;                  // WL_OUTPUT_TRANSFORM_*
  int modeWidth = 0, modeHeight = 0;  // the current mode, in pixels
  // xdg-output's place and size in surface units (0 wide: not told).
  int logicalX = 0, logicalY = 0, logicalWidth = 0, logicalHeight = 0;
  int refreshMillihertz = 0;  // its refresh rate (0: not said)
  std::string name;           // HEADLESS-1, DP-2 (version 4)
  bool done = false;
};

}  // namespace purunimo
