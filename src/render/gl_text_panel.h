// SPDX-License-Identifier: MIT
// A few lines of text on a dark translucent panel in a drawable's bottom left corner, in
// the project's own 5 x 7 glyphs: the --fps figures where no window system lends a font.
#pragma once

#include <GL/gl.h>

#include <span>
#include <string>

namespace purunimo {

class GlTextPanel {
 public:
  GlTextPanel() = default;
  ~GlTextPanel();
  GlTextPanel(const GlTextPanel&) = delete;
  GlTextPanel& operator=(const GlTextPanel&) = delete;

  // New text, on the current context. Characters without a glyph show as blanks.
  void SetLines(std::span<const std::string> lines);

  // Draws the panel into a width x height drawable, each glyph pixel `size` pixels wide,
  // leaving the GL state as it found it.
  void Draw(int width, int height, int size) const;

 private:
  GLuint texture_ = 0;
  int textWidth_ = 0, textHeight_ = 0;  // the texture's used part, in glyph pixels
};

}  // namespace purunimo
