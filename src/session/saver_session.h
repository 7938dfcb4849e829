// One run of the saver, portable and the same for every front end: its own copy of the
// settings in the surface's units, the surface, the frame loop with the one time step, the
// frame prepared ahead and the viewports. A front end only hosts it: it pumps its messages,
// answers the message point, swaps and ends; no window system is known in here.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "session/frame_ahead.h"
#include "session/frame_drawer.h"
#include "session/frame_loop.h"
#include "session/projection.h"
#include "settings/settings.h"
#include "surface/surface.h"

namespace purunimo {

// What the start-up decided, handed in as values: nothing is read again later.
struct SaverStart {
  bool announced = false;  // the start told the platform that a saver runs; the end undoes it
};

class SaverSession {
 public:
  // settings as read (LumpSize in hundredths): the session keeps its own copy with the
  // sizes turned into radii in single precision; the record passed in is never changed.
  // The surface's storage is taken here (it may throw); the load steps come next.
  explicit SaverSession(const Settings& settings, SaverStart start = {});

  // A session with every load step done, ready to draw: what a host without load steps of
  // its own (the Linux hack, the renderer, a browser page, the tools) starts from.
  static SaverSession Loaded(const Settings& settings, SaverStart start = {});

  // The load steps in the saver window's order, for a host that interleaves its own
  // (the Windows saver creates its GL context between the two).
  void LoadTables();
  // Lumps, CellsPerAxis and the lattice.
  void PlaceLumps();
  void Load() {
    LoadTables();
    PlaceLumps();
  }

  // The session's copy: LumpSize holds radii.
  const Settings& Converted() const { return settings_; }
  SaverStart Start() const { return start_; }

  // One viewport over a whole drawable of this size (the projection follows with Project).
  void Resize(int width, int height) { viewports_.assign(1, Viewport{0, 0, width, height}); }
  // One viewport per monitor, in the drawable's coordinates.
  void SetViewports(std::span<const Viewport> viewports) {
    viewports_.assign(viewports.begin(), viewports.end());
  }
  std::span<const Viewport> Viewports() const { return viewports_; }
  bool SeveralViewports() const { return viewports_.size() > 1; }

  // A single viewport's projection, set outside the frames (on activation, after a resize).
  // Over several viewports each frame sets them itself, so nothing happens here.
  template <ProjectionGl G>
  void Project(G& gl) const {
    if (viewports_.size() == 1) SetProjection(gl, viewports_.front());
  }

  // The frame loop (MainLoop) for a host that pumps its messages between frames; it
  // returns once Stop() has been called. A call while it runs returns at once.
  template <FrameLoopHost H>
  void Run(H& host) {
    loop_.Run(host, settings_.RenderSpeed);
  }
  void Stop() { loop_.Stop(); }
  bool Running() const { return loop_.Running; }
  const FrameLoop& Loop() const { return loop_; }
  int32_t Next(int32_t T) const { return AdvanceTime(T, settings_.RenderSpeed); }

  // The frame for animation time T over the viewports, with the next one prepared while the
  // renderer draws; false when the message point ended the saver. A layer that cannot set
  // a projection draws the single-viewport frame.
  template <FrameGl G>
  bool Draw(G& gl, int32_t T) {
    const FrameTimes times{T, Next(T)};
    if constexpr (ProjectionGl<G>) {
      return DrawFrame(gl, *surface_, times, viewports_, ahead_);
    } else {
      return DrawFrame(gl, *surface_, times, ahead_);
    }
  }

  // One step of the time and its frame, for a host that is called once per frame (a
  // browser's animation callback) instead of running the loop.
  template <FrameGl G>
  bool Step(G& gl) {
    return Draw(gl, loop_.Step(settings_.RenderSpeed));
  }

 private:
  Settings settings_;
  SaverStart start_;
  std::unique_ptr<Surface> surface_;
  FrameLoop loop_;
  FrameAhead ahead_;
  std::vector<Viewport> viewports_;
};

}  // namespace purunimo
