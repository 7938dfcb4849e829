// SPDX-License-Identifier: MIT
// One run of the saver, portable and the same for every front end: its set-up, the surface,
// its clock with the one time step, the frame loop, the frame prepared ahead and the
// viewports. A front end only hosts it (saver_host.h): it tells it the drawable's size and
// the monitors, pumps its messages, answers the message point and swaps.
#pragma once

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
  // Lumps, CellsPerAxis and the lattice.
  void PlaceLumps();
  void Load() {
    LoadTables();
    PlaceLumps();
  }

  const SessionSetup& Setup() const { return setup_; }

  // The monitors the drawable covers, one viewport each in its coordinates. Over several,
  // each frame sets every monitor's projection itself; one (or none) is the drawable.
  void MonitorsChanged(std::span<const Viewport> monitors) {
    several_ = monitors.size() > 1;
    if (several_) {
      viewports_.assign(monitors.begin(), monitors.end());
    } else {
      viewports_.clear();  // until the drawable's size is told
    }
  }
  // The drawable's size, known or changed. With one monitor it is the viewport, whose
  // projection is set here, outside the frames.
  template <ProjectionGl G>
  void DrawableResized(G& gl, int width, int height) {
    if (several_) return;
    viewports_.assign(1, Viewport{0, 0, width, height});
    SetProjection(gl, viewports_.front());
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
  // The frame for the clock's time over the viewports, with the next one prepared while
  // the renderer draws. A layer that cannot set a projection draws the single-viewport frame.
  template <SaverHost H, FrameGl G>
  bool Draw(H& host, G& gl) {
    const int32_t T = loop_.TimeCounter;
    const FrameTimes times{T, AdvanceTime(T, setup_.speed)};
    if constexpr (ProjectionGl<G>) {
      return DrawFrame(host, gl, *surface_, times, viewports_, ahead_);
    } else {
      return DrawFrame(host, gl, *surface_, times, ahead_);
    }
  }

  SessionSetup setup_;
  std::unique_ptr<Surface> surface_;
  FrameLoop loop_;
  FrameAhead ahead_;
  bool several_ = false;
  std::vector<Viewport> viewports_;
};

}  // namespace purunimo
