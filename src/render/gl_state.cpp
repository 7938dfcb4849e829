// SPDX-License-Identifier: MIT
// Fixed GL state of the saver's picture, for every front end.
#include "render/gl_state.h"

#include "render/gl_frame.h"
#include "settings/setting_facts.h"

namespace purunimo {

void SetFixedGlState(int16_t colorTone, bool wireframeOn) {
  // Outside the three tones GL's own black stays.
  if (const std::optional<ToneRgb> c = ToneBackground(colorTone)) {
    glClearColor(c->r / 255.0f, c->g / 255.0f, c->b / 255.0f, 0.0f);
  }
  glShadeModel(GL_SMOOTH);
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glDisable(GL_TEXTURE_2D);
  const GLenum mode = wireframeOn ? GL_LINE : GL_FILL;
  glPolygonMode(GL_FRONT, mode);
  glPolygonMode(GL_BACK, mode);
}

}  // namespace purunimo
