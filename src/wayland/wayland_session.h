// Everything the Wayland program asks of the saver session, in one place: made from the
// settings, told the surfaces' sizes, run with the host's frames, stopped.
#pragma once

#include <span>
#include <vector>

#include "render/gl_frame.h"
#include "session/projection.h"
#include "session/saver_session.h"
#include "settings/settings.h"

namespace purunimo {

class WaylandSession {
 public:
  explicit WaylandSession(const Settings& settings) : session_(SaverSession::Loaded(settings)) {}

  const Settings& Converted() const { return session_.Converted(); }

  // One viewport per surface, laid out side by side: x tells the drawing layer which
  // surface a viewport belongs to. A single surface gets its projection here, on the
  // current context (the frames then set none); several get theirs in every frame.
  template <ProjectionGl G>
  void SurfacesChanged(std::span<const Viewport> strip, G& gl) {
    if (strip.size() == 1) {
      session_.Resize(strip[0].width, strip[0].height);
      session_.Project(gl);
    } else {
      session_.SetViewports(strip);
    }
  }

  // Host: PumpMessages() between frames; Gl() the frame's drawing layer.
  template <class Host>
  void Run(Host& host) {
    Loop<Host> loop{host, session_};
    session_.Run(loop);
  }
  void Stop() { session_.Stop(); }
  bool Running() const { return session_.Running(); }

 private:
  template <class Host>
  struct Loop {
    Host& host;
    SaverSession& session;
    void PumpMessages() { host.PumpMessages(); }
    bool DrawFrame(int32_t T) {
      auto gl = host.Gl();
      return session.Draw(gl, T);
    }
  };

  SaverSession session_;
};

}  // namespace purunimo
