// SPDX-License-Identifier: MIT
// One run of the saver, portable and the same for every front end: its set-up, the surface,
// its clock with the one time step, the frame loop, the frame prepared ahead, the viewports
// and its GL set-up. A front end only hosts it, as the host contract says (saver_host.h).
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "session/frame_ahead.h"
#include "session/frame_drawer.h"
#include "session/frame_loop.h"
#include "session/projection.h"
#include "session/saver_host.h"
#include "session/session_setup.h"
#include "surface/surface.h"

namespace purunimo {

class SaverSession {
 public:
  // The surface's storage is taken here (it may throw); the load steps come next.
  explicit SaverSession(const SessionSetup& setup);

  // A session with every load step done, ready to draw: what a host without load steps of
  // its own (the Linux hack, the renderer, a browser page, the tools) starts from.
  static SaverSession Loaded(const SessionSetup& setup);

  // The load steps in the saver window's order, for a host that interleaves its own
  // (the Windows saver creates its GL context between the two).
  void LoadTables();
  // On the current context: the fixed GL state, then the lumps, CellsPerAxis and the lattice.
  template <FixedStateGl G>
  void InitGL(G& gl) {
    SetUpGl(gl);
    PlaceLumps();
  }

  const SessionSetup& Setup() const { return setup_; }

  // The host's layout (saver_host.h), on the current context: the first one sets the GL
  // state unless InitGL did. With none or one monitor the drawable is the viewport, whose
  // projection is set here, outside the frames; over several, each frame sets every
  // monitor's projection itself.
  template <class G>
  requires ProjectionGl<G> && FixedStateGl<G>
  void Layout(G& gl, const DrawableLayout& layout) {
    SetUpGl(gl);
    const std::span<const Viewport> monitors = layout.monitors;
    const Viewport whole{0, 0, layout.width, layout.height};
    const std::span<const Viewport> next = monitors.size() > 1 ? monitors : std::span(&whole, 1);
    if (!std::equal(next.begin(), next.end(), viewports_.begin(), viewports_.end())) {
      viewports_.assign(next.begin(), next.end());
      ++layouts_;
    }
    if (monitors.size() <= 1) SetProjection(gl, viewports_.front());
  }

  // The clock: the animation time of the frame shown last (0 before the first), which every
  // frame steps on by the set-up's speed before it is drawn.
  void StartAt(int32_t T) { loop_.TimeCounter = T; }
  int32_t Time() const { return loop_.TimeCounter; }

  // The frame loop (MainLoop) for a host with a loop of its own: frames until Stop(), the
  // host's messages pumped before each. A call while it runs returns at once.
  template <SaverHost H, FrameGl G>
  void Run(H& host, G& gl) {
    struct Turn {
      SaverSession& session;
      H& host;
      G& gl;
      void PumpMessages() { host.PumpMessages(); }
      bool DrawFrame(int32_t) { return session.Draw(host, gl); }
    } turn{*this, host, gl};
    loop_.Run(turn, setup_.speed);
  }
  // One step of the clock and its frame, for a host driven once per frame (a browser's
  // animation callback, the renderer, the tools); false when the message point ended it.
  template <SaverHost H, FrameGl G>
  bool Frame(H& host, G& gl) {
    loop_.Step(setup_.speed);
    return Draw(host, gl);
  }
  // The frame at the clock's time again, not stepped: a still picture, or the first frame
  // of a host that starts at a given time.
  template <SaverHost H, FrameGl G>
  bool Redraw(H& host, G& gl) {
    return Draw(host, gl);
  }

  void Stop() { loop_.Stop(); }
  bool Running() const { return loop_.Running; }
  bool Looping() const { return loop_.Looping(); }
  const FrameAhead& Ahead() const { return ahead_; }

 private:
  // The host as one frame sees it: a frame during whose message point the layout changed was
  // drawn for a layout that has gone, so it is not shown; the next frame is drawn in the new.
  template <SaverHost H>
  class FrameHost {
   public:
    FrameHost(H& host, const uint64_t& layouts) : host_(host), layouts_(layouts), at_(layouts) {}
    void PumpMessages() { host_.PumpMessages(); }
    bool MessagePoint() { return host_.MessagePoint(); }
    void Swap() {
      if (layouts_ == at_) host_.Swap();
    }
    SurfaceEntry EnterSurface(std::size_t index) requires SurfacePerOutputHost<H> {
      return host_.EnterSurface(index);
    }

   private:
    H& host_;
    const uint64_t& layouts_;
    const uint64_t at_;
  };

  void PlaceLumps();

  template <FixedStateGl G>
  void SetUpGl(G& gl) {
    if (glSetUp_) return;
    gl.SetFixedState(setup_.tone, setup_.wireframe);
    glSetUp_ = true;
  }

  // The frame for the clock's time over the viewports, with the next one prepared while
  // the renderer draws. A layer that cannot set a projection draws the single-viewport frame.
  template <SaverHost H, FrameGl G>
  bool Draw(H& host, G& gl) {
    const int32_t T = loop_.TimeCounter;
    const FrameTimes times{T, AdvanceTime(T, setup_.speed)};
    FrameHost<H> frameHost(host, layouts_);
    if constexpr (ProjectionGl<G>) {
      return DrawFrame(frameHost, gl, *surface_, times, viewports_, ahead_);
    } else {
      return DrawFrame(frameHost, gl, *surface_, times, ahead_);
    }
  }

  SessionSetup setup_;
  std::unique_ptr<Surface> surface_;
  FrameLoop loop_;
  FrameAhead ahead_;
  bool glSetUp_ = false;
  std::vector<Viewport> viewports_;  // none until a layout is told
  uint64_t layouts_ = 0;             // how often the viewports changed
};

}  // namespace purunimo
