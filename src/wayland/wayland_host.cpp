// SPDX-License-Identifier: MIT
// Between frames the host handles the compositor's events, gives new outputs their
// surfaces, follows sizes and scales, and waits for the frame callbacks and the pacer;
// inside a frame it only reads what has arrived. Each surface is one viewport of the
// session's frame: the drawing layer switches to a surface where its viewport is set.
#include "wayland/wayland_host.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "render/gl_array_frame.h"
#include "render/gl_state.h"
#include "render/gl_text_panel.h"
#include "session/frame_pacer.h"
#include "session/reached_pixels.h"
#include "posix/end_signals.h"
#include "wayland/wayland_session.h"

namespace purunimo {
namespace {

// The longest sleep between two looks at the end signals, whose arrival may fall just
// before a wait and so not interrupt it.
constexpr std::chrono::microseconds kLongestWait{50000};

class WaylandHost;

// The Linux drawing layer (one vertex array per viewport) on the surface of the viewport
// being drawn.
struct WaylandGl : ArrayGlCalls {
  WaylandHost& host;
  explicit WaylandGl(WaylandHost& h) : host(h) {}
  void Clear();
  void Viewport(int x, int y, int width, int height);
  void DrawPrepared(const FrameAhead& ahead);
};

class WaylandHost {
 public:
  WaylandHost(WaylandDisplay& display, EglContext& egl, const HackOptions& options)
      : display_(display),
        egl_(egl),
        options_(options),
        session_(options.settings),
        pacer_(std::chrono::microseconds(options.delayMicroseconds)),
        gl_(*this) {}
  // The surfaces are the host's and go before the EGL context they draw with.
  ~WaylandHost() {
    for (auto& output : display_.Outputs()) output->surface.reset();
  }
  WaylandHost(const WaylandHost&) = delete;
  WaylandHost& operator=(const WaylandHost&) = delete;

  int Run() {
    start_ = Clock::now();
    session_.Run(*this, gl_);
    if (options_.fps) {
      const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
      std::fprintf(stderr,
                   "purunimo-wayland: %lld frames in %.1f s: %.1f frames per second, %lld "
                   "triangles in the last frame\n",
                   frames_, seconds, seconds > 0 ? double(frames_) / seconds : 0.0, lastTriangles_);
    }
    if (display_.Broken()) {
      std::fputs("purunimo-wayland: the compositor closed the connection\n", stderr);
      return 1;
    }
    return 0;
  }

  // Before each frame: the events, the surfaces, and the wait for the frame's time.
  void PumpMessages() {
    display_.Dispatch(std::chrono::microseconds::zero());
    for (;;) {
      if (Ended()) {
        session_.Stop();
        return;
      }
      KeepSurfaces();
      const auto now = Clock::now();
      auto wait = kLongestWait;
      if (!strip_.empty() &&
          std::none_of(strip_.begin(), strip_.end(), [now](auto* s) { return s->Waiting(now); })) {
        wait = pacer_.Remaining(now);
        if (wait <= std::chrono::microseconds::zero()) break;
      }
      display_.Dispatch(std::min(wait, kLongestWait));
    }
    // A single surface keeps its projection from outside the frames.
    if (strip_.size() == 1) strip_[0]->MakeCurrent();
    pacer_.Started(Clock::now());
  }

  // glDraw's message point, inside a frame: what has arrived, no waiting.
  bool MessagePoint() {
    display_.Dispatch(std::chrono::microseconds::zero());
    if (Ended()) session_.Stop();
    return session_.Running();
  }

  void Swap() {
    ++frames_;
    // Each surface got the same stream.
    lastTriangles_ = strip_.empty() ? 0 : vertices_ / 3 / static_cast<long long>(strip_.size());
    vertices_ = 0;
    if (options_.fps && !strip_.empty()) DrawFigures();
    for (OutputSurface* surface : strip_) surface->Swap();
    drawn_ = nullptr;
  }

  // The drawing layer's calls that depend on the surfaces.
  void Clear() {
    if (strip_.size() == 1) gl_.ArrayGlCalls::Clear();
  }
  void ToViewport(int x, int width, int height) {
    for (size_t i = 0; i < strip_.size(); ++i) {
      if (viewports_[i].x != x) continue;
      drawn_ = strip_[i];
      drawn_->MakeCurrent();
      glViewport(0, 0, width, height);
      if (strip_.size() > 1) gl_.ArrayGlCalls::Clear();
      return;
    }
  }
  // The frame's vertices went to the surface being drawn, under GL's current matrices.
  void Drew(const FrameArrays& arrays) {
    vertices_ += arrays.VertexCount();
    OutputSurface* surface = strip_.size() == 1 ? strip_[0] : drawn_;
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
    int x = 0;
    for (auto& output : display_.Outputs()) {
      OutputSurface* surface = output->surface.get();
      if (!surface || !surface->Update(output->state)) continue;
      strip.push_back(surface);
      viewports.push_back({x, 0, surface->Width(), surface->Height()});
      x += surface->Width();
    }
    if (!changed && strip == strip_ && viewports == viewports_) return;
    // sway moves the keyboard off a layer surface that goes, and on to no other one.
    if (strip.size() < strip_.size()) {
      for (OutputSurface* surface : strip) surface->AskForTheKeyboard();
    }
    strip_.swap(strip);
    viewports_.swap(viewports);
    if (strip_.empty()) return;
    if (!strip_[0]->MakeCurrent()) return;
    if (!fixedStateSet_) {
      SetFixedGlState(session_.Setup().tone, session_.Setup().wireframe);
      // Every surface has the one configuration's buffers.
      gl_.ReadDrawableBuffers();
      fixedStateSet_ = true;
    }
    session_.SurfacesChanged(viewports_, gl_);
  }

  // --fps: the frames per second of the last second and the triangles, in the first
  // output's bottom left corner, at two of its pixels per glyph pixel and scale.
  void DrawFigures() {
    OutputSurface* first = strip_[0];
    if (!first->MakeCurrent()) return;
    const auto now = Clock::now();
    ++windowFrames_;
    const double seconds = std::chrono::duration<double>(now - windowStart_).count();
    if (seconds >= 1.0 || !panelPainted_) {
      if (panelPainted_) shownRate_ = double(windowFrames_) / seconds;
      windowFrames_ = 0;
      windowStart_ = now;
      char rate[64], triangles[64];
      std::snprintf(rate, sizeof rate, "FPS: %.1f", shownRate_);
      std::snprintf(triangles, sizeof triangles, "Triangles: %lld", lastTriangles_);
      const std::string lines[] = {rate, triangles};
      panel_.SetLines(lines);
      panelPainted_ = true;
    }
    glViewport(0, 0, first->Width(), first->Height());
    panel_.Draw(first->Width(), first->Height(), 2 * first->Scale());
    first->ReachedEverywhere();
  }

  WaylandDisplay& display_;
  EglContext& egl_;
  const HackOptions& options_;
  WaylandSession session_;
  FramePacer pacer_;
  WaylandGl gl_;
  std::vector<OutputSurface*> strip_;  // the surfaces drawn, in the viewports' order
  OutputSurface* drawn_ = nullptr;     // the one whose viewport is being drawn
  std::vector<Viewport> viewports_;
  std::vector<OutputSurface*> nextStrip_;  // KeepSurfaces' storage for the next layout
  std::vector<Viewport> nextViewports_;
  bool fixedStateSet_ = false;
  Clock::time_point start_;
  long long frames_ = 0, vertices_ = 0, lastTriangles_ = 0;
  GlTextPanel panel_;
  bool panelPainted_ = false;
  Clock::time_point windowStart_ = Clock::now();
  long long windowFrames_ = 0;
  double shownRate_ = 0.0;
};

void WaylandGl::Clear() { host.Clear(); }
void WaylandGl::Viewport(int x, int, int width, int height) { host.ToViewport(x, width, height); }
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
