// SPDX-License-Identifier: MIT
// The connection to the compositor and what its registry offers: the compositor, the
// shells, every output (with the saver's surface on it, once the host gives it one) and
// every seat. Globals come and go at run time; so do outputs and seats here.
#pragma once

#include <wayland-client.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "wayland/output_surface.h"
#include "wayland/seat_input.h"
#include "wayland/wayland_globals.h"

struct zxdg_output_v1;

namespace purunimo {

struct Output {
  wl_output* output = nullptr;
  zxdg_output_v1* xdgOutput = nullptr;  // its logical place, where the compositor tells it
  uint32_t name = 0;                    // the registry's
  OutputState state;
  std::unique_ptr<OutputSurface> surface;
  bool gone = false;     // its global was removed; dropped between frames
  bool givenUp = false;  // its surface failed or was closed: no other one
  bool covered = false;  // another output's window shows its picture: no surface of its own
};

class WaylandDisplay {
 public:
  // Connects to $WAYLAND_DISPLAY and learns the globals and the outputs' states; nothing
  // (and the reason in error) when there is no compositor to talk to, or none that answers
  // within kFirstAnswerBound, or when an end signal comes first (error then empty).
  static std::unique_ptr<WaylandDisplay> Connect(std::string* error);
  ~WaylandDisplay();
  WaylandDisplay(const WaylandDisplay&) = delete;
  WaylandDisplay& operator=(const WaylandDisplay&) = delete;

  wl_display* Display() const { return display_; }
  const WaylandGlobals& Globals() const { return globals_; }
  std::vector<std::unique_ptr<Output>>& Outputs() { return outputs_; }

  // A key or a pointer button was pressed on one of the seats; forgotten before each showing
  // of the idle mode.
  bool InputEnded() const { return inputEnded_; }
  void ForgetInput() { inputEnded_ = false; }
  // The first seat, or none.
  wl_seat* Seat() const;
  // The connection broke (the compositor ended, or a protocol error).
  bool Broken() const { return broken_; }
  // Outputs came or went since the last call. Those gone are dropped here, between frames,
  // so that a frame in progress still swaps the surfaces it drew.
  bool TakeOutputsChanged();

  // Handles what has arrived, waiting at most `timeout` for more (zero: no waiting), or
  // until the descriptor given to WakeAlsoFor (the idle monitor's bus) can be read.
  void Dispatch(std::chrono::microseconds timeout);
  void WakeAlsoFor(int fd) { alsoWakeFor_ = fd; }

  static constexpr std::chrono::seconds kFirstAnswerBound{5};

 private:
  WaylandDisplay() = default;
  static void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
                       uint32_t version);
  static void OnGlobalRemove(void* data, wl_registry*, uint32_t name);
  void BindExtension(wl_registry* registry, uint32_t name, std::string_view interface,
                     uint32_t version);
  void AskForLogicalPlace(Output& output);
  // A round trip that gives up at the deadline or an end signal.
  bool Roundtrip(std::chrono::steady_clock::time_point deadline);

  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  WaylandGlobals globals_;
  std::vector<std::unique_ptr<Output>> outputs_;
  std::vector<std::unique_ptr<SeatInput>> seats_;
  std::vector<std::string> hidden_;  // interfaces the tests hide
  bool inputEnded_ = false, broken_ = false, outputsChanged_ = false;
  int alsoWakeFor_ = -1;
};

}  // namespace purunimo
