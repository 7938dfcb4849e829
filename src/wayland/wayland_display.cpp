// SPDX-License-Identifier: MIT
// PURUNIMO_WAYLAND_HIDE (a comma-separated list of interface names) makes the program
// ignore those globals, so that the tests can show it a compositor without a layer shell
// or without any shell on the same headless compositor.
#include "wayland/wayland_display.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "fractional-scale-client-protocol.h"
#include "idle-notify-client-protocol.h"
#include "layer-shell-client-protocol.h"
#include "options/hack_options.h"
#include "posix/end_signals.h"
#include "viewporter-client-protocol.h"
#include "xdg-output-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace purunimo {
namespace {

// Unset counts as an empty list. Empty entries are skipped: "a,,b" gives a, then a comma at 0 that
// adds nothing, then b, where no comma is left and substr takes the whole rest.
std::vector<std::string> HiddenInterfaces() {
  std::vector<std::string> names;
  const char* list = std::getenv("PURUNIMO_WAYLAND_HIDE");
  std::string_view rest = list ? list : "";
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    if (comma) names.emplace_back(rest.substr(0, comma));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return names;
}

void OnGeometry(void* data, wl_output*, int32_t x, int32_t y, int32_t, int32_t, int32_t,
                const char*, const char*, int32_t transform) {
  auto* state = static_cast<OutputState*>(data);
  state->x = x;
  state->y = y;
  state->transform = transform;
}
void OnMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height,
            int32_t refresh) {
  // An output may announce several modes; only the current one describes the picture.
  if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
  auto* state = static_cast<OutputState*>(data);
  state->modeWidth = width;
  state->modeHeight = height;
  state->refreshMillihertz = refresh;
}
// Marks the first full set of properties as arrived. The other handlers write straight into the
// state, and nothing here lowers the flag again for later changes.
void OnDone(void* data, wl_output*) { static_cast<OutputState*>(data)->done = true; }
void OnScale(void* data, wl_output*, int32_t factor) {
  static_cast<OutputState*>(data)->scale = factor;
}
void OnOutputName(void* data, wl_output*, const char* name) {
  static_cast<OutputState*>(data)->name = name;
}
void OnDescription(void*, wl_output*, const char*) {}

const wl_output_listener kOutputListener = {OnGeometry, OnMode,       OnDone,
                                            OnScale,    OnOutputName, OnDescription};

// xdg-output's version 3 completes with wl_output's done; earlier ones' done adds nothing.
void OnLogicalPosition(void* data, zxdg_output_v1*, int32_t x, int32_t y) {
  auto* state = static_cast<OutputState*>(data);
  state->logicalX = x;
  state->logicalY = y;
}
void OnLogicalSize(void* data, zxdg_output_v1*, int32_t width, int32_t height) {
  auto* state = static_cast<OutputState*>(data);
  state->logicalWidth = width;
  state->logicalHeight = height;
}
void OnXdgOutputDone(void*, zxdg_output_v1*) {}
void OnXdgOutputName(void*, zxdg_output_v1*, const char*) {}
void OnXdgOutputDescription(void*, zxdg_output_v1*, const char*) {}
const zxdg_output_v1_listener kXdgOutputListener = {
    OnLogicalPosition, OnLogicalSize, OnXdgOutputDone, OnXdgOutputName, OnXdgOutputDescription};

// A compositor may treat a client that leaves pings unanswered as hung.
void OnPing(void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener kWmBaseListener = {OnPing};

// Binding above the offered version is a protocol error, and binding above the wanted one would
// bring events the listener tables have no entry for. A seat offered at 9 and wanted at 5 is bound
// at 5; offered at 3, at 3. The cast is unchecked, so T must match the interface.
template <class T>
T* Bind(wl_registry* registry, uint32_t name, const wl_interface* interface, uint32_t offered,
        uint32_t wanted) {
  return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

}  // namespace

std::unique_ptr<WaylandDisplay> WaylandDisplay::Connect(std::string* error) {
  std::unique_ptr<WaylandDisplay> self(new WaylandDisplay);
  const char* name = std::getenv("WAYLAND_DISPLAY");
  // This name serves the messages only; wl_display_connect reads the environment by itself.
  const std::string compositor = "the Wayland compositor " + Quoted(name ? name : "wayland-0");
  self->display_ = wl_display_connect(nullptr);
  if (!self->display_) {
    if (!EndSignalled()) *error = "cannot connect to " + compositor;
    return nullptr;
  }
  // Must be filled before the first dispatch, because OnGlobal consults it for each global.
  self->hidden_ = HiddenInterfaces();
  static const wl_registry_listener listener = {OnGlobal, OnGlobalRemove};
  self->registry_ = wl_display_get_registry(self->display_);
  // The raw pointer stays good when the unique_ptr is returned, as the object itself does not
  // move.
  wl_registry_add_listener(self->registry_, &listener, self.get());
  // The globals, then what each output and seat announces about itself.
  const auto deadline = std::chrono::steady_clock::now() + kFirstAnswerBound;
  // The first trip brings the globals, and OnGlobal binds them as they come; the second ends only
  // after the compositor has handled those binds, so the outputs' first events are in. Both share
  // one deadline, so the bound covers the two together. On failure the destructor lets go of what
  // was made so far.
  if (!self->Roundtrip(deadline) || !self->Roundtrip(deadline)) {
    if (EndSignalled()) return nullptr;
    *error = self->broken_ ? compositor + " broke the connection"
                           : compositor + " did not answer within " +
                                 std::to_string(kFirstAnswerBound.count()) + " s";
    return nullptr;
  }
  return self;
}

namespace {

// The surface and the xdg-output go before the wl_output they belong to. The pointers are not
// cleared, so this may run only once per output; both callers drop the output right afterwards.
void Release(Output& output) {
  output.surface.reset();
  if (output.xdgOutput) zxdg_output_v1_destroy(output.xdgOutput);
  if (wl_output_get_version(output.output) >= WL_OUTPUT_RELEASE_SINCE_VERSION) {
    wl_output_release(output.output);
  } else {
    wl_output_destroy(output.output);
  }
}

}  // namespace

// Takes things down in reverse: outputs with their surfaces and the seats first, then the globals,
// then the registry, and the connection last, since each earlier call needs it.
WaylandDisplay::~WaylandDisplay() {
  for (auto& output : outputs_) Release(*output);
  outputs_.clear();
  seats_.clear();
  // Older layer shells have no destroy request, so for them only the local proxy is freed.
  if (globals_.layerShell) {
    if (zwlr_layer_shell_v1_get_version(globals_.layerShell) >=
        ZWLR_LAYER_SHELL_V1_DESTROY_SINCE_VERSION) {
      zwlr_layer_shell_v1_destroy(globals_.layerShell);
    } else {
      wl_proxy_destroy(reinterpret_cast<wl_proxy*>(globals_.layerShell));
    }
  }
  if (globals_.wmBase) xdg_wm_base_destroy(globals_.wmBase);
  if (globals_.xdgOutputs) zxdg_output_manager_v1_destroy(globals_.xdgOutputs);
  if (globals_.viewporter) wp_viewporter_destroy(globals_.viewporter);
  if (globals_.fractionalScale) wp_fractional_scale_manager_v1_destroy(globals_.fractionalScale);
  if (globals_.idleNotifier) ext_idle_notifier_v1_destroy(globals_.idleNotifier);
  if (globals_.shm) wl_shm_destroy(globals_.shm);
  if (globals_.compositor) wl_compositor_destroy(globals_.compositor);
  if (registry_) wl_registry_destroy(registry_);
  if (display_) {
    // Disconnecting does not send what is still queued, so the destroy requests above are flushed
    // first.
    wl_display_flush(display_);
    wl_display_disconnect(display_);
  }
}

// Runs for the globals present at the start and for those that appear later. A second global of a
// kind already bound falls through to BindExtension, which matches none of these names and ignores
// it; outputs and seats are taken each time.
void WaylandDisplay::OnGlobal(void* data, wl_registry* registry, uint32_t name,
                              const char* interface, uint32_t version) {
  auto* self = static_cast<WaylandDisplay*>(data);
  const std::string_view which = interface;
  if (std::find(self->hidden_.begin(), self->hidden_.end(), which) != self->hidden_.end()) return;
  WaylandGlobals& g = self->globals_;
  if (which == wl_compositor_interface.name && !g.compositor) {
    // Version 3 brings the buffer scale.
    g.compositor = Bind<wl_compositor>(registry, name, &wl_compositor_interface, version, 4);
    // The version actually bound, not the one offered.
    g.compositorVersion = std::min(version, 4u);
  } else if (which == zwlr_layer_shell_v1_interface.name && !g.layerShell) {
    g.layerShell =
        Bind<zwlr_layer_shell_v1>(registry, name, &zwlr_layer_shell_v1_interface, version, 4);
  } else if (which == wl_shm_interface.name && !g.shm) {
    g.shm = Bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
  } else if (which == xdg_wm_base_interface.name && !g.wmBase) {
    g.wmBase = Bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, 3);
    xdg_wm_base_add_listener(g.wmBase, &kWmBaseListener, nullptr);
  } else if (which == wl_output_interface.name) {
    // On the heap, because the listeners keep a pointer to its state, which must not move when the
    // vector grows.
    auto output = std::make_unique<Output>();
    output->name = name;
    output->output = Bind<wl_output>(registry, name, &wl_output_interface, version, 4);
    // Before version 2 an output never says it is done: what it said first is all.
    output->state.done = version < 2;
    wl_output_add_listener(output->output, &kOutputListener, &output->state);
    // Does nothing if the xdg-output manager has not been announced yet; BindExtension catches up
    // on such outputs.
    self->AskForLogicalPlace(*output);
    self->outputs_.push_back(std::move(output));
    self->outputsChanged_ = true;
  } else if (which == wl_seat_interface.name) {
    auto* seat = Bind<wl_seat>(registry, name, &wl_seat_interface, version, 5);
    // All seats share one flag, so a press on whichever seat counts.
    self->seats_.push_back(std::make_unique<SeatInput>(seat, name, &self->inputEnded_));
  } else {
    self->BindExtension(registry, name, which, version);
  }
}

// The globals beyond the core and the shells: each one at most once.
void WaylandDisplay::BindExtension(wl_registry* registry, uint32_t name, std::string_view interface,
                                   uint32_t version) {
  WaylandGlobals& g = globals_;
  if (interface == zxdg_output_manager_v1_interface.name && !g.xdgOutputs) {
    g.xdgOutputs =
        Bind<zxdg_output_manager_v1>(registry, name, &zxdg_output_manager_v1_interface, version, 3);
    // Globals come in no fixed order, so outputs announced before the manager are asked about now.
    for (auto& output : outputs_) AskForLogicalPlace(*output);
  } else if (interface == wp_viewporter_interface.name && !g.viewporter) {
    g.viewporter = Bind<wp_viewporter>(registry, name, &wp_viewporter_interface, version, 1);
  } else if (interface == wp_fractional_scale_manager_v1_interface.name && !g.fractionalScale) {
    g.fractionalScale = Bind<wp_fractional_scale_manager_v1>(
        registry, name, &wp_fractional_scale_manager_v1_interface, version, 1);
  } else if (interface == ext_idle_notifier_v1_interface.name && !g.idleNotifier) {
    g.idleNotifier =
        Bind<ext_idle_notifier_v1>(registry, name, &ext_idle_notifier_v1_interface, version, 1);
  }
}

void WaylandDisplay::AskForLogicalPlace(Output& output) {
  // Called from both sides, when an output comes and when the manager comes; the second test keeps
  // it to one xdg-output per output, with one listener on its state.
  if (!globals_.xdgOutputs || output.xdgOutput) return;
  output.xdgOutput = zxdg_output_manager_v1_get_xdg_output(globals_.xdgOutputs, output.output);
  zxdg_output_v1_add_listener(output.xdgOutput, &kXdgOutputListener, &output.state);
}

// The front seat changes when the first one is removed, and that one's wl_seat is then released,
// so do not keep the result across a Dispatch.
wl_seat* WaylandDisplay::Seat() const { return seats_.empty() ? nullptr : seats_.front()->Seat(); }

void WaylandDisplay::OnGlobalRemove(void* data, wl_registry*, uint32_t name) {
  auto* self = static_cast<WaylandDisplay*>(data);
  for (auto& output : self->outputs_) {
    if (output->name != name) continue;
    // Only marked here, as its surface may be part of a frame in progress; TakeOutputsChanged does
    // the releasing.
    output->gone = true;
    self->outputsChanged_ = true;
    return;
  }
  // Seats carry no surface and go at once. A name that matches no seat erases nothing.
  std::erase_if(self->seats_, [name](const auto& seat) { return seat->Name() == name; });
}

bool WaylandDisplay::TakeOutputsChanged() {
  // The release sits inside the predicate, which works because erase_if calls it exactly once per
  // element.
  std::erase_if(outputs_, [](const std::unique_ptr<Output>& output) {
    if (!output->gone) return false;
    Release(*output);
    return true;
  });
  // Also true for outputs that were added, so the first call after Connect reports those found at
  // the start.
  const bool changed = outputsChanged_;
  outputsChanged_ = false;
  return changed;
}

// wl_display_roundtrip would wait for ever, its poll restarted by every signal.
bool WaylandDisplay::Roundtrip(std::chrono::steady_clock::time_point deadline) {
  bool answered = false;
  static const wl_callback_listener listener = {
      [](void* data, wl_callback*, uint32_t) { *static_cast<bool*>(data) = true; }};
  // The compositor answers a sync only after the requests sent before it, which makes the answer a
  // mark that they were handled.
  wl_callback* callback = wl_display_sync(display_);
  wl_callback_add_listener(callback, &listener, &answered);
  // Short slices: a signal that comes just before a wait does not interrupt it.
  constexpr std::chrono::microseconds kSlice{50000};
  for (auto now = std::chrono::steady_clock::now();
       !answered && !broken_ && !EndSignalled() && now < deadline;
       now = std::chrono::steady_clock::now()) {
    // Near the end the wait shrinks to what is left: with 20 ms to the deadline it is 20 ms, not
    // 50.
    Dispatch(std::min<std::chrono::microseconds>(
        kSlice, std::chrono::duration_cast<std::chrono::microseconds>(deadline - now)));
  }
  // Needed when giving up as well: the callback's data is the local variable above, and a late
  // answer would write to it after the return.
  wl_callback_destroy(callback);
  return answered;
}

// Listeners run inside this call, OnGlobal and OnGlobalRemove among them, so the outputs, the
// seats and the flags can change during it.
void WaylandDisplay::Dispatch(std::chrono::microseconds timeout) {
  if (broken_) return;
  // Read only after what is queued is handled, or a wait could sleep on events already in.
  while (wl_display_prepare_read(display_) != 0) {
    // A refusal to prepare means events are already queued; they are handled and the preparation
    // is tried again.
    if (wl_display_dispatch_pending(display_) < 0) {
      broken_ = true;
      return;
    }
  }
  // A full socket would take the rest once the compositor reads; POLLOUT is not waited for.
  if (wl_display_flush(display_) < 0 && errno != EAGAIN) {
    // Once the read is prepared, each way out must either read or cancel, or other threads reading
    // this display would wait for it.
    wl_display_cancel_read(display_);
    broken_ = true;
    return;
  }
  pollfd fds[2] = {{wl_display_get_fd(display_), POLLIN, 0}, {alsoWakeFor_, POLLIN, 0}};
  pollfd& fd = fds[0];
  // Rounded up, so that a short wait does not become none and make the caller spin: 1500
  // microseconds become 2 ms, 1 becomes 1 ms, and zero stays zero.
  const int milliseconds = int((timeout.count() + 999) / 1000);
  // The second descriptor counts only once one was given. It merely ends the wait: nothing is read
  // from it here, so that is left to the caller.
  const int ready = poll(fds, alsoWakeFor_ >= 0 ? 2 : 1, milliseconds);
  // Input is tried before the error bits, so that the last events before a hangup are still read.
  if (ready > 0 && (fd.revents & POLLIN)) {
    if (wl_display_read_events(display_) < 0) broken_ = true;
  } else {
    // Reached on a timeout, on a signal, or when only the other descriptor woke the wait. Just the
    // first descriptor's error bits mean a broken connection, and only when poll succeeded.
    wl_display_cancel_read(display_);
    if (ready > 0 && (fd.revents & (POLLERR | POLLHUP))) broken_ = true;
  }
  // Reading only queues the events; this runs their listeners.
  if (!broken_ && wl_display_dispatch_pending(display_) < 0) broken_ = true;
}

}  // namespace purunimo
