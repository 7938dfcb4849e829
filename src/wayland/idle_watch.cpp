// SPDX-License-Identifier: MIT
// GNOME's monitor, org.gnome.Mutter.IdleMonitor, through sd-bus: an idle watch fires
// WatchFired each time the idle time reaches its interval, a user-active watch once at the
// next activity; GNOME's session manager says whether something inhibits idleness then.
// sd-bus is the lightest D-Bus library Debian ships that fits: libsystemd is on every Debian
// system, its calls are synchronous with a time-out, and its one descriptor joins the
// compositor's in the program's own wait (libdbus would need its watch and time-out hooks
// for that, GDBus its GLib main loop).
#include "wayland/idle_watch.h"

#include <systemd/sd-bus.h>

#include "idle-notify-client-protocol.h"

namespace purunimo {
namespace {

// ext-idle-notify: idled once the seat has been idle for the time, resumed at activity.
class IdleNotification final : public IdleWatch {
 public:
  IdleNotification(ext_idle_notifier_v1* notifier, wl_seat* seat, uint32_t milliseconds)
      : notification_(ext_idle_notifier_v1_get_idle_notification(notifier, milliseconds, seat)) {
    static const ext_idle_notification_v1_listener listener = {OnIdled, OnResumed};
    ext_idle_notification_v1_add_listener(notification_, &listener, this);
  }
  ~IdleNotification() override { ext_idle_notification_v1_destroy(notification_); }

 private:
  static void OnIdled(void* data, ext_idle_notification_v1*) {
    static_cast<IdleNotification*>(data)->Tell(IdleEvent::kIdle);
  }
  static void OnResumed(void* data, ext_idle_notification_v1*) {
    static_cast<IdleNotification*>(data)->Tell(IdleEvent::kActive);
  }

  ext_idle_notification_v1* notification_;
};

// Where a call goes on the session bus.
struct BusObject {
  const char* service;
  const char* path;
  const char* interface;
};

constexpr BusObject kMonitor = {"org.gnome.Mutter.IdleMonitor",
                                "/org/gnome/Mutter/IdleMonitor/Core",
                                "org.gnome.Mutter.IdleMonitor"};
// GNOME's session manager: a video or a presentation that asked it for no idleness (8 among
// IsInhibited's flags) holds the saver back until it lets go (InhibitorRemoved).
constexpr BusObject kSession = {"org.gnome.SessionManager", "/org/gnome/SessionManager",
                                "org.gnome.SessionManager"};
constexpr uint32_t kIdleInhibited = 8;
// A monitor that does not answer within this holds the program up no longer.
constexpr uint64_t kCallTimeoutMicroseconds = 5'000'000;

class GnomeIdleMonitor final : public IdleWatch {
 public:
  // The monitor on the session bus, or none and why.
  static std::unique_ptr<IdleWatch> Open(uint64_t milliseconds, std::string* reason) {
    std::unique_ptr<GnomeIdleMonitor> self(new GnomeIdleMonitor);
    if (sd_bus_open_user(&self->bus_) < 0) {
      *reason = "there is no session bus";
      return nullptr;
    }
    sd_bus_set_method_call_timeout(self->bus_, kCallTimeoutMicroseconds);
    uint64_t idle = 0;
    // Both send their signals from their unique names, which sd-bus would not match with
    // the well-known ones (the monitor's to the watch's owner alone): any sender.
    if (sd_bus_match_signal(self->bus_, &self->fired_, nullptr, kMonitor.path, kMonitor.interface,
                            "WatchFired", OnWatchFired, self.get()) < 0 ||
        sd_bus_match_signal(self->bus_, &self->uninhibited_, nullptr, kSession.path,
                            kSession.interface, "InhibitorRemoved", OnInhibitorRemoved,
                            self.get()) < 0 ||
        !self->Call(kMonitor, "GetIdletime", "t", &idle) ||
        !self->Call(kMonitor, "AddIdleWatch", "u", &self->idleWatch_, "t", milliseconds)) {
      *reason = std::string("the session bus has no ") + kMonitor.service;
      return nullptr;
    }
    // Idle for long enough already: the watch fires only when the time is reached again.
    self->idleReached_ = idle >= milliseconds;
    return self;
  }

  ~GnomeIdleMonitor() override {
    sd_bus_slot_unref(fired_);
    sd_bus_slot_unref(uninhibited_);
    sd_bus_flush_close_unref(bus_);
  }

  int Fd() const override { return sd_bus_get_fd(bus_); }

  // The calls wait for their answers, so they are made here, not in the signals' callbacks.
  bool Dispatch() override {
    while (!lost_) {
      const int handled = sd_bus_process(bus_, nullptr);
      if (handled < 0) lost_ = true;
      if (handled <= 0) break;
    }
    if (!lost_ && idleReached_) {
      idleReached_ = false;
      heldBack_ = Inhibited();
      if (!heldBack_) {
        Tell(IdleEvent::kIdle);
      } else if (!activeWatch_) {
        // The user's return ends the wait: the idle time then starts anew.
        WatchForActivity();
      }
    }
    return !lost_;
  }

  void Showing() override {
    if (!activeWatch_) WatchForActivity();
  }

 private:
  GnomeIdleMonitor() = default;

  void WatchForActivity() {
    if (!Call(kMonitor, "AddUserActiveWatch", "u", &activeWatch_)) lost_ = true;
  }

  // No session manager (a bare compositor): nothing holds the saver back.
  bool Inhibited() {
    int inhibited = 0;
    return Call(kSession, "IsInhibited", "b", &inhibited, "u", kIdleInhibited) && inhibited;
  }

  template <class Out, class... In>
  bool Call(const BusObject& to, const char* method, const char* outType, Out* out,
            const char* inType = "", In... in) {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    const bool answered = sd_bus_call_method(bus_, to.service, to.path, to.interface, method,
                                             &error, &reply, inType, in...) >= 0 &&
                          sd_bus_message_read(reply, outType, out) > 0;
    sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
    return answered;
  }

  static int OnWatchFired(sd_bus_message* message, void* data, sd_bus_error*) {
    auto* self = static_cast<GnomeIdleMonitor*>(data);
    uint32_t id = 0;
    if (sd_bus_message_read(message, "u", &id) <= 0) return 0;
    if (id == self->idleWatch_) {
      self->idleReached_ = true;
    } else if (id != 0 && id == self->activeWatch_) {
      self->activeWatch_ = 0;  // such a watch fires once
      self->heldBack_ = false;
      self->Tell(IdleEvent::kActive);
    }
    return 0;
  }

  // Asked again: other inhibitors may still hold it back.
  static int OnInhibitorRemoved(sd_bus_message*, void* data, sd_bus_error*) {
    auto* self = static_cast<GnomeIdleMonitor*>(data);
    if (self->heldBack_) self->idleReached_ = true;
    return 0;
  }

  sd_bus* bus_ = nullptr;
  sd_bus_slot* fired_ = nullptr;
  sd_bus_slot* uninhibited_ = nullptr;
  uint32_t idleWatch_ = 0, activeWatch_ = 0;
  bool idleReached_ = false;  // the idle time was reached: shown unless held back
  bool heldBack_ = false;     // reached while inhibited, and the user not back since
  bool lost_ = false;
};

}  // namespace

std::unique_ptr<IdleWatch> IdleWatch::Open(WaylandDisplay& display, int seconds,
                                           std::string* error) {
  const uint32_t milliseconds = uint32_t(seconds) * 1000u;
  if (display.Globals().idleNotifier && display.Seat()) {
    return std::make_unique<IdleNotification>(display.Globals().idleNotifier, display.Seat(),
                                              milliseconds);
  }
  std::string reason;
  auto monitor = GnomeIdleMonitor::Open(milliseconds, &reason);
  if (!monitor) {
    *error = "no idle monitor: the compositor offers no ext_idle_notifier_v1 and " + reason;
  }
  return monitor;
}

std::optional<IdleEvent> IdleWatch::Next() {
  if (events_.empty()) return std::nullopt;
  const IdleEvent event = events_.front();
  events_.pop_front();
  return event;
}

}  // namespace purunimo
