// SPDX-License-Identifier: MIT
// The figures are drawn with X's "fixed" font into a pixmap once a second, and shown as a
// texture on a dark translucent panel: one quad per frame, far cheaper for a software
// renderer than drawing the glyphs as bitmaps in every frame.
#include "x11/fps_overlay.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <vector>

#include "posix/end_signals.h"
#include "render/gl_text_panel.h"

namespace purunimo {

FpsOverlay::FpsOverlay(Display* display, Window window) : display_(display), window_(window) {
  font_ = XLoadQueryFont(display, "fixed");
  if (!font_) return;  // no text then, the counting still runs
  glGenTextures(1, &texture_);
}

FpsOverlay::~FpsOverlay() {
  if (texture_) glDeleteTextures(1, &texture_);
  if (font_) XFreeFont(display_, font_);
}

void FpsOverlay::Paint(const std::array<std::string, 2>& lines) {
  const int lineHeight = font_->ascent + font_->descent;
  const int w = textureSize_[0], h = textureSize_[1];
  const Pixmap pixmap = XCreatePixmap(display_, window_, w, h, 1);
  const GC gc = XCreateGC(display_, pixmap, 0, nullptr);
  XSetFont(display_, gc, font_->fid);
  XSetForeground(display_, gc, 0);
  XFillRectangle(display_, pixmap, gc, 0, 0, w, h);
  XSetForeground(display_, gc, 1);
  textWidth_ = 0;
  for (int i = 0; i < 2; ++i) {
    const int length = int(lines[i].size());
    const char* text = lines[i].c_str();
    XDrawString(display_, pixmap, gc, 4, 3 + font_->ascent + i * lineHeight, text, length);
    textWidth_ = std::max(textWidth_, 8 + XTextWidth(font_, text, length));
  }
  textHeight_ = 6 + 2 * lineHeight;
  XImage* image = XGetImage(display_, pixmap, 0, 0, w, h, 1, XYPixmap);
  std::vector<unsigned char> rgba(size_t(w) * h * 4);
  for (int y = 0; y < h && image; ++y) {
    for (int x = 0; x < w; ++x) {
      unsigned char* p = &rgba[(size_t(h - 1 - y) * w + x) * 4];  // GL's rows go up
      const bool ink = XGetPixel(image, x, y) != 0;
      p[0] = p[1] = p[2] = ink ? 255 : 0;
      p[3] = ink ? 255 : 150;
    }
  }
  if (image) XDestroyImage(image);
  XFreeGC(display_, gc);
  XFreePixmap(display_, pixmap);

  glPushAttrib(GL_TEXTURE_BIT);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glPopAttrib();
}

void FpsOverlay::Frame(long long triangles, int width, int height) {
  const bool fresh = meter_.Frame(FpsMeter::Clock::now(), triangles, Continuations());
  if (!texture_) return;
  if (fresh) Paint(meter_.Lines());

  const float u = float(textWidth_) / float(textureSize_[0]);
  const float bottom = 1.0f - float(textHeight_) / float(textureSize_[1]);
  const float x0 = 8, y0 = 8, x1 = x0 + float(textWidth_), y1 = y0 + float(textHeight_);
  DrawPanelTexture(texture_, width, height, {x0, y0, x1, y1, u, bottom});
}

std::string FpsOverlay::Summary() const {
  return meter_.Summary(FpsMeter::Clock::now(), Continuations());
}

}  // namespace purunimo
