// SPDX-License-Identifier: MIT
// A few lines of text on a dark translucent panel in a drawable's bottom left corner, in
// the project's own 5 x 7 glyphs: the --fps figures where no window system lends a font.
#pragma once

#include <GL/gl.h>

#include <span>
#include <string>

namespace purunimo {

// Where a panel's texture goes: the rectangle in the drawable's pixels (origin bottom
// left), and the part of the texture it shows, from its left edge to u and from bottom to
// its top edge.
struct PanelQuad {
  float x0, y0, x1, y1;
  float u, bottom;
};

// The texture over that rectangle, blended, with the depth test, polygon mode and matrices
// set for it and put back after: the --fps figures of every front end go through here.
void DrawPanelTexture(GLuint texture, int width, int height, const PanelQuad& quad);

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
