// The saver's surface made ready from its settings as the saver window's Load does it, for
// the front ends that draw the same frames outside Windows (the Linux hack, the headless
// renderer, the picture generator) and for the tests that check them.
#pragma once

#include <memory>

#include "render/frame_drawer.h"
#include "settings/settings.h"
#include "surface/surface.h"

namespace purunimo {

class SaverScene {
 public:
  // settings as read (LumpSize in hundredths): the scene keeps a copy with the sizes
  // divided by 100 in place, in single precision, as the saver window does at load.
  explicit SaverScene(const Settings& settings);

  const Settings& Converted() const { return settings_; }
  Surface& TheSurface() { return *surface_; }
  FrameAhead& Ahead() { return ahead_; }

  // The frame for animation time T through the frame's graphics layer, with the next
  // frame worked out while the renderer draws (DrawFrame).
  template <FrameGl G>
  bool Draw(G& gl, int32_t T) {
    return DrawFrame(gl, *surface_, T, &ahead_);
  }

 private:
  Settings settings_;
  std::unique_ptr<Surface> surface_;
  FrameAhead ahead_;
};

}  // namespace purunimo
