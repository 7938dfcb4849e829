// Fixed GL state and projection of the saver window.
#include "saver/gl_state_win32.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <windows.h>

namespace purunimo {

// Needs a current GL context; the frame code shown never sets these states again, so they must
// precede the first frame.
void SetFixedGlState(int16_t colorTone, bool wireframeOn) {
  switch (colorTone) {
    case 0:
      glClearColor(1.0f, 0.0f, 0.0f, 0.0f);
      break;
    case 1:
      glClearColor(0.0f, 1.0f, 0.0f, 0.0f);
      break;
    case 2:
      glClearColor(0.0f, 0.0f, 1.0f, 0.0f);
      break;
    default:
      break;  // GL's own black stays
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

void SetViewportAndProjection(int width, int height) {
  // Keeps the aspect ratio finite: 640 by 0 is treated as 640 by 1, giving 640.
  if (height == 0) height = 1;
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, double(width) / double(height), 1.0, 100.0);
  // Leaves the modelview matrix selected, because DrawFrame's LoadIdentity, Translate and Rotate
  // change the current matrix and would otherwise overwrite the projection.
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

}  // namespace purunimo
