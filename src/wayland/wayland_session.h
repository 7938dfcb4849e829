// SPDX-License-Identifier: MIT
// Everything the Wayland program asks of the saver session, in one place: made from the
// settings, told the surfaces' sizes, run with the host's frames, stopped.
#pragma once

#include <span>

#include "session/projection.h"
#include "session/saver_session.h"
#include "session/session_setup.h"
#include "settings/settings.h"

namespace purunimo {

class WaylandSession {
 public:
  explicit WaylandSession(const Settings& settings)
      : session_(SaverSession::Loaded(SetupFrom(settings))) {}

  const SessionSetup& Setup() const { return session_.Setup(); }

  // One viewport per surface, laid out side by side: x tells the drawing layer which
  // surface a viewport belongs to. A single surface is the drawable, its projection set
  // here on the current context; several get theirs in every frame.
  template <ProjectionGl G>
  void SurfacesChanged(std::span<const Viewport> strip, G& gl) {
    session_.MonitorsChanged(strip);
    if (strip.size() == 1) session_.DrawableResized(gl, strip[0].width, strip[0].height);
  }

  template <SaverHost H, FrameGl G>
  void Run(H& host, G& gl) {
    session_.Run(host, gl);
  }
  void Stop() { session_.Stop(); }
  bool Running() const { return session_.Running(); }

 private:
  SaverSession session_;
};

}  // namespace purunimo
