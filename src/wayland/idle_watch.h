// SPDX-License-Identifier: MIT
// The user's idle time as the desktop tells it: ext-idle-notify where the compositor offers
// it (KDE's, wlroots'), else GNOME's idle monitor on the session bus (GNOME's compositor
// offers no idle protocol).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "wayland/idle_cycle.h"
#include "wayland/wayland_display.h"

namespace purunimo {

class IdleWatch {
 public:
  // A watch for `seconds` of idle time; none, and the reason in error, without either.
  static std::unique_ptr<IdleWatch> Open(WaylandDisplay& display, int seconds, std::string* error);
  virtual ~IdleWatch() = default;

  // What to wait on besides the compositor's connection (-1: nothing).
  virtual int Fd() const { return -1; }
  // Reads what has come, without waiting; false once the monitor is gone.
  virtual bool Dispatch() { return true; }
  // The saver shows: a monitor that tells of the user's return only when asked is asked.
  virtual void Showing() {}
  // What the monitor told since, oldest first: kIdle and kActive.
  std::optional<IdleEvent> Next();

 protected:
  void Tell(IdleEvent event) { events_.push_back(event); }

 private:
  std::deque<IdleEvent> events_;
};

}  // namespace purunimo
