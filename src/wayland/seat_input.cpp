// SPDX-License-Identifier: MIT
// Only presses count: a key already held when the keyboard enters (the one that started a
// command, say) and releases end nothing.
#include "wayland/seat_input.h"

#include <unistd.h>

namespace purunimo {
namespace {

// Both listener tables below are registered with the seat's ended_ pointer as their data, not with
// the SeatInput itself, so this cast holds only while OnCapabilities passes a bool*. The bool must
// outlive the keyboard and the pointer.
bool& Ended(void* data) { return *static_cast<bool*>(data); }

// The keymap's file descriptor is ours to close; the keys themselves are never looked up.
void OnKeymap(void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t) { close(fd); }
void OnKeyboardEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
void OnKeyboardLeave(void*, wl_keyboard*, uint32_t, wl_surface*) {}
void OnKey(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t state) {
  // Input handlers only ever raise the flag; lowering it is left to whoever owns it, so a press
  // stays noted until it is looked at.
  if (state == WL_KEYBOARD_KEY_STATE_PRESSED) Ended(data) = true;
}
void OnModifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
void OnRepeatInfo(void*, wl_keyboard*, int32_t, int32_t) {}

// The entries are positional, in the order of the protocol's events. libwayland aborts on an event
// whose entry is null, which is why events of no interest still have empty handlers.
const wl_keyboard_listener kKeyboardListener = {OnKeymap, OnKeyboardEnter, OnKeyboardLeave,
                                                OnKey,    OnModifiers,     OnRepeatInfo};

// Every surface of ours shows no cursor; the serial of the enter makes that allowed.
void OnPointerEnter(void*, wl_pointer* pointer, uint32_t serial, wl_surface*, wl_fixed_t,
                    wl_fixed_t) {
  wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);
}
void OnPointerLeave(void*, wl_pointer*, uint32_t, wl_surface*) {}
void OnMotion(void*, wl_pointer*, uint32_t, wl_fixed_t, wl_fixed_t) {}
void OnButton(void* data, wl_pointer*, uint32_t, uint32_t, uint32_t, uint32_t state) {
  if (state == WL_POINTER_BUTTON_STATE_PRESSED) Ended(data) = true;
}
void OnAxis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
void OnFrame(void*, wl_pointer*) {}
void OnAxisSource(void*, wl_pointer*, uint32_t) {}
void OnAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
void OnAxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}

// The seat is bound at version 5: no high-resolution scrolling (version 8) ever comes.
const wl_pointer_listener kPointerListener = {
    OnPointerEnter, OnPointerLeave, OnMotion,   OnButton,       OnAxis,
    OnFrame,        OnAxisSource,   OnAxisStop, OnAxisDiscrete, nullptr};

}  // namespace

SeatInput::SeatInput(wl_seat* seat, uint32_t name, bool* ended)
    : seat_(seat), name_(name), ended_(ended) {
  // Static, because libwayland keeps the pointer to the table and does not copy it.
  static const wl_seat_listener listener = {OnCapabilities, OnName};
  // The object itself is the data, so it must stay at one address. Both devices are null until a
  // capabilities event is dispatched.
  wl_seat_add_listener(seat_, &listener, this);
}

// The devices go before the seat they came from. The release requests exist only from certain
// versions on (3 for the devices, 5 for the seat); below that just the local proxy is dropped. On
// a version 4 seat the keyboard is released but the seat is destroyed.
SeatInput::~SeatInput() {
  Let(keyboard_);
  Let(pointer_);
  if (wl_seat_get_version(seat_) >= WL_SEAT_RELEASE_SINCE_VERSION) {
    wl_seat_release(seat_);
  } else {
    wl_seat_destroy(seat_);
  }
}

// Each event carries the whole set, so it is compared with what is held. Going from pointer and
// keyboard (3) to pointer alone (1) lets the keyboard go and leaves the pointer as it is.
void SeatInput::OnCapabilities(void* data, wl_seat*, uint32_t capabilities) {
  auto* self = static_cast<SeatInput*>(data);
  const bool keyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
  const bool pointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
  // A repeated event with the bit still set must not make a second keyboard, as the first would
  // then be lost without a release.
  if (keyboard && !self->keyboard_) {
    self->keyboard_ = wl_seat_get_keyboard(self->seat_);
    wl_keyboard_add_listener(self->keyboard_, &kKeyboardListener, self->ended_);
  } else if (!keyboard) {
    self->Let(self->keyboard_);
  }
  if (pointer && !self->pointer_) {
    self->pointer_ = wl_seat_get_pointer(self->seat_);
    wl_pointer_add_listener(self->pointer_, &kPointerListener, self->ended_);
  } else if (!pointer) {
    self->Let(self->pointer_);
  }
}

// Taken by reference so that it can be set to null: a later capabilities event then binds a new
// keyboard, and a second call does nothing.
void SeatInput::Let(wl_keyboard*& keyboard) {
  if (!keyboard) return;
  if (wl_keyboard_get_version(keyboard) >= WL_KEYBOARD_RELEASE_SINCE_VERSION) {
    wl_keyboard_release(keyboard);
  } else {
    wl_keyboard_destroy(keyboard);
  }
  keyboard = nullptr;
}

void SeatInput::Let(wl_pointer*& pointer) {
  if (!pointer) return;
  if (wl_pointer_get_version(pointer) >= WL_POINTER_RELEASE_SINCE_VERSION) {
    wl_pointer_release(pointer);
  } else {
    wl_pointer_destroy(pointer);
  }
  pointer = nullptr;
}

}  // namespace purunimo
