// SPDX-License-Identifier: MIT
// One seat's keyboard and pointer, bound whenever the seat gains them (a seat may get its
// keyboard long after the surfaces appear) and let go when it loses them. Any key or
// pointer button pressed over the saver's surfaces ends it; motion does not, and the
// pointer shows no cursor there.
#pragma once

#include <wayland-client.h>

#include <cstdint>

namespace purunimo {

class SeatInput {
 public:
  // ended is set when a key or a button is pressed.
  SeatInput(wl_seat* seat, uint32_t name, bool* ended);
  ~SeatInput();
  SeatInput(const SeatInput&) = delete;
  SeatInput& operator=(const SeatInput&) = delete;

  uint32_t Name() const { return name_; }  // the registry's name of the global
  wl_seat* Seat() const { return seat_; }

 private:
  static void OnCapabilities(void* data, wl_seat*, uint32_t capabilities);
  static void OnName(void*, wl_seat*, const char*) {}
  void Let(wl_keyboard*& keyboard);
  void Let(wl_pointer*& pointer);

  wl_seat* seat_;
  uint32_t name_;
  bool* ended_;
  wl_keyboard* keyboard_ = nullptr;
  wl_pointer* pointer_ = nullptr;
};

}  // namespace purunimo
