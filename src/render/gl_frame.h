// SPDX-License-Identifier: MIT
// The frame's graphics layer bound to OpenGL in immediate mode on the current context: GL
// calls only. The window system stays outside, with the host (session/saver_host.h).
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdint>

#include "render/gl_state.h"

namespace purunimo {

// GL calls shared by the frame and by the projection set-up outside a frame.
struct OpenGlCalls {
  // The session's set-up on the current context; the drawable's colour and depth are cleared.
  void SetFixedState(int16_t tone, bool wireframe) { SetFixedGlState(tone, wireframe); }
  void Clear() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }
  void LoadIdentity() { glLoadIdentity(); }
  void Translate(float x, float y, float z) { glTranslatef(x, y, z); }
  void Rotate(float angle, float x, float y, float z) { glRotatef(angle, x, y, z); }
  void BeginTriangles() { glBegin(GL_TRIANGLES); }
  void Colour(float r, float g, float b) { glColor3f(r, g, b); }
  void Vertex(float x, float y, float z) { glVertex3f(x, y, z); }
  void End() { glEnd(); }
  void Flush() { glFlush(); }
  void Viewport(int x, int y, int width, int height) { glViewport(x, y, width, height); }
  void Perspective(double fovY, double aspect, double zNear, double zFar) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fovY, aspect, zNear, zFar);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }
};

}  // namespace purunimo
