// SPDX-License-Identifier: MIT
// The saver's one OpenGL rendering context on the window's own device context.
#pragma once

#include <windows.h>

namespace purunimo {

class SystemCalls;

// The pixel format the saver asks for: double-buffered RGBA, 24 colour and 16 depth bits.
PIXELFORMATDESCRIPTOR SaverPixelFormat();

// Owns the rendering context; deleting it makes no context current first.
class GlContext {
 public:
  GlContext() = default;
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;
  ~GlContext() { Delete(); }

  // wglCreateContext + wglMakeCurrent. A failure is not an error: GL then draws nothing.
  void Create(HDC dc);
  void Delete();
  bool Alive() const { return context_ != nullptr; }

 private:
  HGLRC context_ = nullptr;
};

// Chooses and sets the pixel format and creates the context. False when no pixel format
// matches: the caller then ends the saver.
bool CreateGLContext(HDC dc, GlContext& context, SystemCalls& system);
void DeleteGLContext(GlContext& context);

}  // namespace purunimo
