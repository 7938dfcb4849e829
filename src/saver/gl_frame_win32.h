// DrawFrame's graphics layer bound to OpenGL in immediate mode on a window's device context.
#pragma once

#include <GL/gl.h>
#include <windows.h>

namespace purunimo {

// messagePoint() is glDraw's message point; it returns false when the saver is over.
template <class Pump>
struct OpenGlFrame {
  HDC dc;
  Pump messagePoint;

  void Clear() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }
  void LoadIdentity() { glLoadIdentity(); }
  void Translate(float x, float y, float z) { glTranslatef(x, y, z); }
  void Rotate(float angle, float x, float y, float z) { glRotatef(angle, x, y, z); }
  void BeginTriangles() { glBegin(GL_TRIANGLES); }
  void Colour(float r, float g, float b) { glColor3f(r, g, b); }
  void Vertex(float x, float y, float z) { glVertex3f(x, y, z); }
  void End() { glEnd(); }
  void Flush() { glFlush(); }
  bool MessagePoint() { return messagePoint(); }
  void Swap() { SwapBuffers(dc); }
};

template <class Pump>
OpenGlFrame(HDC, Pump) -> OpenGlFrame<Pump>;

}  // namespace purunimo
