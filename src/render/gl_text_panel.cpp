// SPDX-License-Identifier: MIT
// The panel is one texture, made again only when the text changes (once a second for the
// figures) and shown as one quad: for a software renderer far cheaper than glyphs drawn
// one by one in every frame.
#include "render/gl_text_panel.h"

#include <algorithm>
#include <array>
#include <vector>

namespace purunimo {
namespace {

// Text becomes pixels on the processor: SetLines looks each character up in a table of patterns,
// writes its ink into an RGBA image, uploads that and records how much of it the text covers. Draw
// turns that extent into texture coordinates and a pixel rectangle, and DrawPanelTexture blends
// the quad over the picture. Until SetLines has run, Draw does nothing; the destructor too needs
// the texture's context current.
constexpr int kGlyphWidth = 5, kGlyphHeight = 7;
constexpr int kAdvance = kGlyphWidth + 1, kLineHeight = kGlyphHeight + 3, kMargin = 3;
// Room for 6 lines of 42 characters: the last glyph starts at 3 + 41 * 6 = 249, the last line at 3
// + 5 * 10 = 53.
constexpr int kTextureWidth = 256, kTextureHeight = 64;

// A row needs at least kGlyphWidth characters, since SetLines reads that many without looking for
// the string's end.
struct Glyph {
  char c;
  std::array<const char*, kGlyphHeight> rows;  // '#' ink, top row first
};

// Digits and the letters of "FPS" and "Triangles".
constexpr Glyph kGlyphs[] = {
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
    {':', {".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'r', {".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."}},
    {'i', {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."}},
    {'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"}},
    {'n', {".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
    {'g', {".....", ".....", ".####", "#...#", ".####", "....#", ".###."}},
    {'l', {".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###."}},
    {'s', {".....", ".....", ".####", "#....", ".###.", "....#", "####."}},
};

// A space has no entry either, so it takes the nullptr path and only advances.
const Glyph* GlyphOf(char c) {
  for (const Glyph& glyph : kGlyphs) {
    if (glyph.c == c) return &glyph;
  }
  return nullptr;
}

}  // namespace

GlTextPanel::~GlTextPanel() {
  if (texture_) glDeleteTextures(1, &texture_);
}

void GlTextPanel::SetLines(std::span<const std::string> lines) {
  // White ink on black at 150 of 255 opacity; GL's rows run up from the bottom.
  std::vector<unsigned char> rgba(size_t(kTextureWidth) * kTextureHeight * 4, 0);
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 150;
  textWidth_ = 0;
  int top = kMargin;
  for (const std::string& line : lines) {
    int left = kMargin;
    for (const char c : line) {
      // Ends this line only, before a glyph could be written past the image.
      if (left + kGlyphWidth > kTextureWidth || top + kGlyphHeight > kTextureHeight) break;
      if (const Glyph* glyph = GlyphOf(c)) {
        for (int y = 0; y < kGlyphHeight; ++y) {
          for (int x = 0; x < kGlyphWidth; ++x) {
            if (glyph->rows[y][x] != '#') continue;
            // Flips the row: with top 3, a glyph's first row lands in image row 63 - 3 = 60.
            unsigned char* p =
                &rgba[(size_t(kTextureHeight - 1 - (top + y)) * kTextureWidth + size_t(left + x)) *
                      4];
            p[0] = p[1] = p[2] = p[3] = 255;
          }
        }
      }
      left += kAdvance;
    }
    // The last advance includes a blank column, taken off here: 9 characters leave left at 57,
    // giving 59.
    textWidth_ = std::max(textWidth_, left - 1 + kMargin);
    top += kLineHeight;
  }
  // Two lines leave top at 23, so 23 - 10 + 7 + 3 = 23 rows; lines that did not fit are capped at
  // 64.
  textHeight_ = std::min(kTextureHeight, top - kLineHeight + kGlyphHeight + kMargin);

  glPushAttrib(GL_TEXTURE_BIT);
  if (!texture_) glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // GL's default minifying filter wants mipmaps, and none are uploaded.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kTextureWidth, kTextureHeight, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, rgba.data());
  glPopAttrib();
}

void DrawPanelTexture(GLuint texture, int width, int height, const PanelQuad& quad) {
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_TEXTURE_BIT | GL_TRANSFORM_BIT | GL_POLYGON_BIT |
               GL_COLOR_BUFFER_BIT);
  glDisable(GL_DEPTH_TEST);
  // In wireframe mode the frame leaves GL_LINE set, which would draw only the quad's outline.
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Takes colour and opacity from the texture alone, so the current colour cannot tint the panel.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // One unit is one pixel only if the current viewport is width x height; it is not set here.
  glOrtho(0, width, 0, height, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glBegin(GL_QUADS);
  glTexCoord2f(0, quad.bottom);
  glVertex2f(quad.x0, quad.y0);
  glTexCoord2f(quad.u, quad.bottom);
  glVertex2f(quad.x1, quad.y0);
  glTexCoord2f(quad.u, 1.0f);
  glVertex2f(quad.x1, quad.y1);
  glTexCoord2f(0, 1.0f);
  glVertex2f(quad.x0, quad.y1);
  glEnd();
  // Matrices are not part of the pushed attributes, so each stack is popped by hand in its own
  // mode.
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glPopAttrib();
}

void GlTextPanel::Draw(int width, int height, int size) const {
  if (!texture_) return;
  const float u = float(textWidth_) / kTextureWidth;
  // The text fills the texture's top rows: 23 of 64 give 0.640625.
  const float bottom = 1.0f - float(textHeight_) / kTextureHeight;
  const float x0 = 4.0f * size, y0 = 4.0f * size;
  const float x1 = x0 + float(textWidth_ * size), y1 = y0 + float(textHeight_ * size);
  DrawPanelTexture(texture_, width, height, {x0, y0, x1, y1, u, bottom});
}

}  // namespace purunimo
