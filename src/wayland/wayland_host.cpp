// SPDX-License-Identifier: MIT
// Between frames the host handles the compositor's events, gives new outputs their
// surfaces, follows sizes and scales, and waits for the frame callbacks and the pacer;
// inside a frame it only reads what has arrived. Each output's part of a surface (the whole
// surface, or one output's place in a window spread over several) is one viewport of the
// session's frame; the frame's per-viewport step (EnterSurface) makes its surface current.
#include "wayland/wayland_host.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "posix/end_signals.h"
#include "render/gl_array_frame.h"
#include "render/gl_text_panel.h"
#include "session/fps_meter.h"
#include "session/frame_pacer.h"
#include "session/paced_wait.h"
#include "session/reached_pixels.h"
#include "session/saver_session.h"
#include "wayland/surface_parts.h"

namespace purunimo {
namespace {

class WaylandHost;

// The Linux drawing layer (one vertex array per viewport), telling the host what each
// surface's frame reached.
struct WaylandGl : ArrayGlCalls {
  WaylandHost& host;
  explicit WaylandGl(WaylandHost& h) : host(h) {}
  void DrawPrepared(const FrameAhead& ahead);
};

class WaylandHost {
 public:
  WaylandHost(WaylandDisplay& display, EglContext& egl, const HackOptions& options,
              const std::function<bool()>& shown)
      : display_(display),
        egl_(egl),
        options_(options),
        shown_(shown),
        session_(SaverSession::Loaded(SetupFrom(options.settings))),
        pacer_(std::chrono::microseconds(options.delayMicroseconds)),
        gl_(*this) {
    // Every showing of the idle mode tries every output again.
    for (auto& output : display_.Outputs()) output->givenUp = output->covered = false;
  }
  // The surfaces are the host's and go before the EGL context they draw with.
  ~WaylandHost() {
    for (auto& output : display_.Outputs()) output->surface.reset();
  }
  WaylandHost(const WaylandHost&) = delete;
  WaylandHost& operator=(const WaylandHost&) = delete;

  int Run() {
    session_.Run(*this, gl_);
    if (options_.fps) {
      const std::string summary = meter_.Summary(FpsMeter::Clock::now(), Continuations());
      std::fprintf(stderr, "purunimo-wayland: %s\n", summary.c_str());
    }
    if (display_.Broken()) {
      std::fputs("purunimo-wayland: the compositor closed the connection\n", stderr);
      return 1;
    }
    return 0;
  }

  // Before each frame: the events, the surfaces, and the wait for the frame's time, which
  // comes when every surface's frame callback has and the pacer lets it.
  void PumpMessages() {
    struct Waiter {
      WaylandHost& host;
      bool Handle() {
        if (host.Ended()) return false;
        host.KeepSurfaces();
        return true;
      }
      FrameReadiness Readiness() const {
        const auto now = Clock::now();
        const auto& strip = host.strip_;
        const bool asked =
            !strip.empty() &&
            std::none_of(strip.begin(), strip.end(), [now](auto* s) { return s->Waiting(now); });
        return asked ? FrameReadiness::kReady : FrameReadiness::kBusy;
      }
      void Wait(std::chrono::microseconds longest) { host.display_.Dispatch(longest); }
    } waiter{*this};
    display_.Dispatch(std::chrono::microseconds::zero());
    if (!WaitForFrameTime(pacer_, waiter)) session_.Stop();
  }

  // glDraw's message point, inside a frame: what has arrived, no waiting.
  bool MessagePoint() {
    display_.Dispatch(std::chrono::microseconds::zero());
    if (Ended()) session_.Stop();
    return session_.Running();
  }

  void Swap() {
    if (options_.fps && !strip_.empty()) DrawFigures();
    // A surface's viewports are side by side in the strip: each surface swaps once.
    for (std::size_t i = 0; i < strip_.size(); ++i) {
      if (i == 0 || strip_[i] != strip_[i - 1]) strip_[i]->Swap();
    }
    drawn_ = nullptr;
  }

  // The frame's per-viewport step: viewport i is a part of strip_[i]; the next part of the
  // surface just drawn into is drawn beside the one before.
  SurfaceEntry EnterSurface(std::size_t index) {
    OutputSurface* surface = index < strip_.size() ? strip_[index] : nullptr;
    entered_ = index;
    if (surface && surface == drawn_) return SurfaceEntry::kSame;
    drawn_ = surface && surface->MakeCurrent() ? surface : nullptr;
    return drawn_ ? SurfaceEntry::kNew : SurfaceEntry::kSkip;
  }

  // The frame's vertices went to the viewport being drawn, under GL's current matrices.
  void Drew(const FrameArrays& arrays) {
    OutputSurface* surface = drawn_;
    if (!surface || egl_.WindowSurfaces() || entered_ >= viewports_.size()) return;
    GLfloat modelView[16], projection[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    const Viewport& v = viewports_[entered_];
    const PixelBox box = ReachedPixels(arrays.Bounds(), modelView, projection, v.width, v.height);
    if (!box.Empty()) surface->Reached({box.x0 + v.x, box.y0 + v.y, box.x1 + v.x, box.y1 + v.y});
  }

 private:
  using Clock = std::chrono::steady_clock;

  bool Ended() const {
    if (EndSignalled() || display_.InputEnded() || display_.Broken()) return true;
    if (shown_ && !shown_()) return true;
    for (const auto& output : display_.Outputs()) {
      if (output->surface && output->surface->CloseRequested()) return true;
    }
    return false;
  }

  // Surfaces for outputs that have said all about themselves, none for those that went or
  // whose picture another output's window shows; sizes and scales followed. Between frames
  // only: a frame's viewports stay its own.
  void KeepSurfaces() {
    drawn_ = nullptr;
    bool changed = display_.TakeOutputsChanged();
    auto& outputs = display_.Outputs();
    areas_.clear();
    for (auto& output : outputs) {
      areas_.push_back(output->state.done ? OutputArea(output->state) : LogicalRect{});
      if (!output->state.done) continue;
      if (!output->surface && !output->givenUp && !output->covered) {
        output->surface = std::make_unique<OutputSurface>(display_.Globals(), output->output, egl_);
        changed = true;
      }
      if (output->surface && output->surface->Failed()) {
        // Closed by the compositor (its output is going) or no EGL surface: not again.
        output->surface.reset();
        output->givenUp = true;
        changed = true;
      }
    }
    // Laid out anew in every frame into kept storage: a steady frame allocates nothing. An
    // output's picture is the first surface's that reaches it; a surface whose own output
    // an earlier one shows goes.
    std::vector<OutputSurface*>& strip = nextStrip_;
    std::vector<Viewport>& viewports = nextViewports_;
    strip.clear();
    viewports.clear();
    shownOutputs_.assign(outputs.size(), false);
    for (std::size_t i = 0; i < outputs.size(); ++i) {
      Output& output = *outputs[i];
      OutputSurface* surface = output.surface.get();
      if (surface && shownOutputs_[i]) {
        output.surface.reset();
        changed = true;
        continue;
      }
      if (!surface || !surface->Update(output.state)) continue;
      surface->Parts(i, areas_, parts_);
      for (const WindowPart& part : parts_) {
        if (shownOutputs_[part.output]) continue;
        shownOutputs_[part.output] = true;
        strip.push_back(surface);
        viewports.push_back(PartViewport(part.area, surface->Scale(), surface->Height()));
      }
    }
    for (std::size_t i = 0; i < outputs.size(); ++i) {
      outputs[i]->covered = shownOutputs_[i] && !outputs[i]->surface;
    }
    if (!changed && strip == strip_ && viewports == viewports_) return;
    // sway moves the keyboard off a layer surface that goes, and on to no other one.
    if (strip.size() < strip_.size()) {
      for (OutputSurface* surface : strip) surface->AskForTheKeyboard();
    }
    strip_.swap(strip);
    viewports_.swap(viewports);
    if (strip_.empty()) return;
    // Every surface has the one configuration's buffers, which the session reads here.
    if (!strip_[0]->MakeCurrent()) return;
    session_.Layout(gl_, {strip_[0]->Width(), strip_[0]->Height(), viewports_});
  }

  // --fps: the frames per second of the last second and the triangles, in the first
  // output's bottom left corner, at two of its pixels per glyph pixel and scale.
  void DrawFigures() {
    OutputSurface* first = strip_[0];
    if (!first->MakeCurrent()) return;
    const long long triangles = gl_.Arrays().VertexCount() / 3;
    if (meter_.Frame(FpsMeter::Clock::now(), triangles, Continuations())) {
      panel_.SetLines(meter_.Lines());
    }
    const Viewport& v = viewports_[0];
    glViewport(v.x, v.y, v.width, v.height);
    panel_.Draw(v.width, v.height, std::max(1, ScaledLength(2, first->Scale())));
    first->ReachedEverywhere();
  }

  WaylandDisplay& display_;
  EglContext& egl_;
  const HackOptions& options_;
  std::function<bool()> shown_;  // the idle mode's: false once the user is back
  SaverSession session_;
  FramePacer pacer_;
  WaylandGl gl_;
  std::vector<OutputSurface*> strip_;  // each viewport's surface, in the viewports' order
  OutputSurface* drawn_ = nullptr;     // the one whose viewport is being drawn
  std::size_t entered_ = 0;            // that viewport
  std::vector<Viewport> viewports_;
  // KeepSurfaces' storage for the next layout.
  std::vector<OutputSurface*> nextStrip_;
  std::vector<Viewport> nextViewports_;
  std::vector<LogicalRect> areas_;
  std::vector<WindowPart> parts_;
  std::vector<bool> shownOutputs_;
  FpsMeter meter_{FpsMeter::Clock::now()};
  GlTextPanel panel_;
};

void WaylandGl::DrawPrepared(const FrameAhead& ahead) {
  ArrayGlCalls::DrawPrepared(ahead);
  host.Drew(Arrays());
}

}  // namespace

int RunWaylandSaver(WaylandDisplay& display, EglContext& egl, const HackOptions& options,
                    const std::function<bool()>& shown) {
  // The lattice is large.
  auto host = std::make_unique<WaylandHost>(display, egl, options, shown);
  return host->Run();
}

}  // namespace purunimo
