// SPDX-License-Identifier: MIT
// The Wayland objects every part of the program reaches for: the compositor, the shells
// (the layer shell, else xdg-shell's fullscreen windows), shared memory and one output's
// announced state.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <string>

struct zwlr_layer_shell_v1;
struct xdg_wm_base;

namespace purunimo {

struct WaylandGlobals {
  wl_compositor* compositor = nullptr;
  uint32_t compositorVersion = 0;
  zwlr_layer_shell_v1* layerShell = nullptr;
  xdg_wm_base* wmBase = nullptr;
  wl_shm* shm = nullptr;  // the pictures go to the compositor in its shared memory
};

// What wl_output told, complete once `done` came (or, before version 2, at once).
struct OutputState {
  int32_t scale = 1;
  int modeWidth = 0, modeHeight = 0;  // the current mode, in pixels
  int refreshMillihertz = 0;          // its refresh rate (0: not said)
  std::string name;                   // HEADLESS-1, DP-2 (version 4)
  bool done = false;
};

}  // namespace purunimo
