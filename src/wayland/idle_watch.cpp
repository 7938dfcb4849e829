// SPDX-License-Identifier: MIT
// GNOME's monitor, org.gnome.Mutter.IdleMonitor, through sd-bus: an idle watch fires
// WatchFired each time the idle time reaches its interval, a user-active watch once at the
// next activity. sd-bus is the lightest D-Bus library Debian ships that fits: libsystemd is
// on every Debian system, its calls are synchronous with a time-out, and its one descriptor
// joins the compositor's in the program's own wait (libdbus would need its watch and time-out
// hooks for that, GDBus its GLib main loop).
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

constexpr char kMonitor[] = "org.gnome.Mutter.IdleMonitor";
constexpr char kMonitorPath[] = "/org/gnome/Mutter/IdleMonitor/Core";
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
    // The monitor sends its signals to the watch's owner alone, from its unique name, which
    // sd-bus would not match with the well-known one: any sender.
    if (sd_bus_match_signal(self->bus_, &self->match_, nullptr, kMonitorPath, kMonitor,
                            "WatchFired", OnWatchFired, self.get()) < 0 ||
        !self->Call("GetIdletime", "t", &idle) ||
        !self->Call("AddIdleWatch", "u", &self->idleWatch_, milliseconds)) {
      *reason = std::string("the session bus has no ") + kMonitor;
      return nullptr;
    }
    // Idle for long enough already: the watch fires only when the time is reached again.
    if (idle >= milliseconds) self->Tell(IdleEvent::kIdle);
    return self;
  }

  ~GnomeIdleMonitor() override {
    sd_bus_slot_unref(match_);
    sd_bus_flush_close_unref(bus_);
  }

  int Fd() const override { return sd_bus_get_fd(bus_); }

  bool Dispatch() override {
    while (!lost_) {
      const int handled = sd_bus_process(bus_, nullptr);
      if (handled < 0) lost_ = true;
      if (handled <= 0) break;
    }
    return !lost_;
  }

  void Showing() override {
    if (!Call("AddUserActiveWatch", "u", &activeWatch_)) lost_ = true;
  }

 private:
  GnomeIdleMonitor() = default;

  template <class Out, class... In>
  bool Call(const char* method, const char* outType, Out* out, In... in) {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    const char* inType = sizeof...(In) ? "t" : "";
    const bool answered = sd_bus_call_method(bus_, kMonitor, kMonitorPath, kMonitor, method, &error,
                                             &reply, inType, in...) >= 0 &&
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
      self->Tell(IdleEvent::kIdle);
    } else if (id != 0 && id == self->activeWatch_) {
      self->activeWatch_ = 0;  // such a watch fires once
      self->Tell(IdleEvent::kActive);
    }
    return 0;
  }

  sd_bus* bus_ = nullptr;
  sd_bus_slot* match_ = nullptr;
  uint32_t idleWatch_ = 0, activeWatch_ = 0;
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
