// SPDX-License-Identifier: MIT
// Pixel format and WGL context creation for the saver window.
#include "saver/gl_context_win32.h"

#include "platform/win32/gl/system_gl.h"
#include "platform/win32/system_calls_win32.h"
#include "platform/win32/text.h"

namespace purunimo {

PIXELFORMATDESCRIPTOR SaverPixelFormat() {
  PIXELFORMATDESCRIPTOR format{};
  format.nSize = sizeof(PIXELFORMATDESCRIPTOR);
  format.nVersion = 1;
  format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_GENERIC_FORMAT;
  format.iPixelType = PFD_TYPE_RGBA;
  format.cColorBits = 24;
  format.cDepthBits = 16;
  format.iLayerType = PFD_MAIN_PLANE;
  return format;
}

void GlContext::Create(HDC dc) {
  Delete();
  context_ = wglCreateContext(dc);
  if (!context_) {
    DebugNote("purunimo: wglCreateContext failed; the saver shows its background only");
    return;
  }
  if (!wglMakeCurrent(dc, context_)) DebugNote("purunimo: wglMakeCurrent failed");
}

void GlContext::Delete() {
  if (!context_) return;
  wglMakeCurrent(nullptr, nullptr);
  wglDeleteContext(context_);
  context_ = nullptr;
}

bool CreateGLContext(HDC dc, GlContext& context, SystemCalls& system) {
  // Without the system's OpenGL no pixel format is asked for: GDI would look for the library
  // beside the program. The saver then shows its background only.
  if (!SystemOpenGlReady()) return true;
  const PIXELFORMATDESCRIPTOR format = SaverPixelFormat();
  const int index = system.ChoosePixelFormat(dc, format);
  if (index == 0) {
    DebugNote("purunimo: no pixel format matches; the saver ends");
    return false;
  }
  if (!SetPixelFormat(dc, index, &format)) DebugNote("purunimo: SetPixelFormat failed");
  context.Create(dc);
  return true;
}

void DeleteGLContext(GlContext& context) { context.Delete(); }

}  // namespace purunimo
