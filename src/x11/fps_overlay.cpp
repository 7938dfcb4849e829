// The overlay's text in X's "fixed" font as GL display lists; the rate is counted over
// about a second so that the figure can be read.
#include "x11/fps_overlay.h"

#include <GL/glx.h>

#include <cstdio>

namespace purunimo {

FpsOverlay::FpsOverlay(Display* display) : display_(display) {
  font_ = XLoadQueryFont(display, "fixed");
  if (!font_) return;  // no text then, the counting still runs
  lists_ = glGenLists(128);
  if (lists_) glXUseXFont(font_->fid, 0, 128, lists_);
}

FpsOverlay::~FpsOverlay() {
  if (lists_) glDeleteLists(lists_, 128);
  if (font_) XFreeFont(display_, font_);
}

void FpsOverlay::Frame(long long triangles, int width, int height) {
  ++frames_;
  ++windowFrames_;
  triangles_ = triangles;
  const Clock::time_point now = Clock::now();
  const double seconds = std::chrono::duration<double>(now - windowStart_).count();
  if (seconds >= 1.0) {
    shownRate_ = double(windowFrames_) / seconds;
    windowFrames_ = 0;
    windowStart_ = now;
  }
  if (!lists_) return;

  char lines[2][64];
  std::snprintf(lines[0], sizeof lines[0], "FPS: %.1f", shownRate_);
  std::snprintf(lines[1], sizeof lines[1], "Triangles: %lld", triangles);
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LIST_BIT | GL_TRANSFORM_BIT);
  glDisable(GL_DEPTH_TEST);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, width, 0, height, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glListBase(lists_);
  const int lineHeight = font_->ascent + font_->descent + 2;
  for (int i = 0; i < 2; ++i) {
    const int y = 10 + (1 - i) * lineHeight;
    for (int shadow = 1; shadow >= 0; --shadow) {  // a dark outline keeps it legible on any tone
      glColor3f(shadow ? 0.0f : 1.0f, shadow ? 0.0f : 1.0f, shadow ? 0.0f : 1.0f);
      glRasterPos2i(10 + shadow, y - shadow);
      int length = 0;
      while (lines[i][length]) ++length;
      glCallLists(length, GL_UNSIGNED_BYTE, lines[i]);
    }
  }
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glPopAttrib();
}

std::string FpsOverlay::Summary() const {
  const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
  char text[160];
  std::snprintf(text, sizeof text,
                "%lld frames in %.1f s: %.1f frames per second, %lld triangles in the last",
                frames_, seconds, seconds > 0 ? double(frames_) / seconds : 0.0, triangles_);
  return text;
}

}  // namespace purunimo
