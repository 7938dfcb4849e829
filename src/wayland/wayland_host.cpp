// SPDX-License-Identifier: MIT
// Between frames the host handles the compositor's events, gives new outputs their
// surfaces, follows sizes and scales, and waits for the frame callbacks and the pacer;
// inside a frame it only reads what has arrived. Each surface is one viewport of the
// session's frame, made current by the frame's per-viewport step (EnterSurface).
#include "wayland/wayland_host.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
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
  WaylandHost(WaylandDisplay& display, EglContext& egl, const HackOptions& options)
      : display_(display),
        egl_(egl),
        options_(options),
        session_(SaverSession::Loaded(SetupFrom(options.settings))),
        pacer_(std::chrono::microseconds(options.delayMicroseconds)),
        gl_(*this) {}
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
    for (OutputSurface* surface : strip_) surface->Swap();
    drawn_ = nullptr;
  }

  // The frame's per-viewport step: viewport i is strip_[i]'s whole surface.
  SurfaceEntry EnterSurface(std::size_t index) {
    drawn_ = index < strip_.size() && strip_[index]->MakeCurrent() ? strip_[index] : nullptr;
    return drawn_ ? SurfaceEntry::kNew : SurfaceEntry::kSkip;
  }

  // The frame's vertices went to the surface being drawn, under GL's current matrices.
  void Drew(const FrameArrays& arrays) {
    OutputSurface* surface = drawn_;
    if (!surface || egl_.WindowSurfaces()) return;
    GLfloat modelView[16], projection[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    surface->Reached(
        ReachedPixels(arrays.Bounds(), modelView, projection, surface->Width(), surface->Height()));
  }

 private:
  using Clock = std::chrono::steady_clock;

  bool Ended() const {
    if (EndSignalled() || display_.InputEnded() || display_.Broken()) return true;
    for (const auto& output : display_.Outputs()) {
      if (output->surface && output->surface->CloseRequested()) return true;
    }
    return false;
  }

  // Surfaces for outputs that have said all about themselves, none for those that went;
  // sizes and scales followed. Between frames only: a frame's viewports stay its own.
  void KeepSurfaces() {
    drawn_ = nullptr;
    bool changed = display_.TakeOutputsChanged();
    for (auto& output : display_.Outputs()) {
      if (!output->state.done) continue;
      if (!output->surface && !output->givenUp) {
        output->surface = std::make_unique<OutputSurface>(display_.Globals(), output->output,
                                                          output->state, egl_);
        changed = true;
      }
      if (output->surface && output->surface->Failed()) {
        // Closed by the compositor (its output is going) or no EGL surface: not again.
        output->surface.reset();
        output->givenUp = true;
        changed = true;
      }
    }
    // Laid out anew in every frame into kept storage: a steady frame allocates nothing.
    std::vector<OutputSurface*>& strip = nextStrip_;
    std::vector<Viewport>& viewports = nextViewports_;
    strip.clear();
    viewports.clear();
    for (auto& output : display_.Outputs()) {
      OutputSurface* surface = output->surface.get();
      if (!surface || !surface->Update(output->state)) continue;
      strip.push_back(surface);
      viewports.push_back({0, 0, surface->Width(), surface->Height()});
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
    glViewport(0, 0, first->Width(), first->Height());
    panel_.Draw(first->Width(), first->Height(), 2 * first->Scale());
    first->ReachedEverywhere();
  }

  WaylandDisplay& display_;
  EglContext& egl_;
  const HackOptions& options_;
  SaverSession session_;
  FramePacer pacer_;
  WaylandGl gl_;
  std::vector<OutputSurface*> strip_;  // the surfaces drawn, in the viewports' order
  OutputSurface* drawn_ = nullptr;     // the one whose viewport is being drawn
  std::vector<Viewport> viewports_;
  std::vector<OutputSurface*> nextStrip_;  // KeepSurfaces' storage for the next layout
  std::vector<Viewport> nextViewports_;
  FpsMeter meter_{FpsMeter::Clock::now()};
  GlTextPanel panel_;
};

void WaylandGl::DrawPrepared(const FrameAhead& ahead) {
  ArrayGlCalls::DrawPrepared(ahead);
  host.Drew(Arrays());
}

}  // namespace

int RunWaylandSaver(WaylandDisplay& display, EglContext& egl, const HackOptions& options) {
  auto host = std::make_unique<WaylandHost>(display, egl, options);  // the lattice is large
  return host->Run();
}

}  // namespace purunimo
