// SPDX-License-Identifier: MIT
// The GL entry points the program and its tests call. The GL header declares gl* and wgl*
// as imported: each gets an import slot under the name the linker gives such a function
// (__imp_name, on 32-bit with the stdcall decoration), so calls go through these pointers
// exactly as through an import table. GLU's header declares plain functions: those are
// defined here and call through a slot of their own. A slot starts at a stub that binds
// every slot on the first call and then calls on.
#include "platform/win32/gl/system_gl.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <array>
#include <cstddef>

#include "platform/win32/gl/system_library.h"

// The stand-ins take the functions' parameters and ignore them.
#pragma GCC diagnostic ignored "-Wunused-parameter"

#ifdef _WIN64
#define PURUNIMO_IMPORT_SLOT(name, bytes) "__imp_" #name
#else
#define PURUNIMO_IMPORT_SLOT(name, bytes) "__imp__" #name "@" #bytes
#endif

// library, result, name, parameters, arguments, bytes of arguments on the 32-bit stack
#define PURUNIMO_GL_ENTRIES(X)                                                            \
  X(kOpenGl, void, glBegin, (GLenum mode), (mode), 4)                                     \
  X(kOpenGl, void, glClear, (GLbitfield mask), (mask), 4)                                 \
  X(kOpenGl, void, glClearColor, (GLclampf r, GLclampf g, GLclampf b, GLclampf a),        \
    (r, g, b, a), 16)                                                                     \
  X(kOpenGl, void, glClearDepth, (GLclampd depth), (depth), 8)                            \
  X(kOpenGl, void, glColor3f, (GLfloat r, GLfloat g, GLfloat b), (r, g, b), 12)           \
  X(kOpenGl, void, glDepthFunc, (GLenum func), (func), 4)                                 \
  X(kOpenGl, void, glDisable, (GLenum cap), (cap), 4)                                     \
  X(kOpenGl, void, glEnable, (GLenum cap), (cap), 4)                                      \
  X(kOpenGl, void, glEnd, (), (), 0)                                                      \
  X(kOpenGl, void, glFinish, (), (), 0)                                                   \
  X(kOpenGl, void, glFlush, (), (), 0)                                                    \
  X(kOpenGl, void, glGetDoublev, (GLenum what, GLdouble * out), (what, out), 8)           \
  X(kOpenGl, void, glGetFloatv, (GLenum what, GLfloat * out), (what, out), 8)             \
  X(kOpenGl, void, glGetIntegerv, (GLenum what, GLint * out), (what, out), 8)             \
  X(kOpenGl, void, glHint, (GLenum target, GLenum mode), (target, mode), 8)               \
  X(kOpenGl, GLboolean, glIsEnabled, (GLenum cap), (cap), 4)                              \
  X(kOpenGl, void, glLoadIdentity, (), (), 0)                                             \
  X(kOpenGl, void, glMatrixMode, (GLenum mode), (mode), 4)                                \
  X(kOpenGl, void, glPolygonMode, (GLenum face, GLenum mode), (face, mode), 8)            \
  X(kOpenGl, void, glRotatef, (GLfloat angle, GLfloat x, GLfloat y, GLfloat z),           \
    (angle, x, y, z), 16)                                                                 \
  X(kOpenGl, void, glShadeModel, (GLenum mode), (mode), 4)                                \
  X(kOpenGl, void, glTranslatef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z), 12)        \
  X(kOpenGl, void, glVertex3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z), 12)          \
  X(kOpenGl, void, glViewport, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h), 16) \
  X(kOpenGl, HGLRC, wglCreateContext, (HDC dc), (dc), 4)                                  \
  X(kOpenGl, BOOL, wglDeleteContext, (HGLRC context), (context), 4)                       \
  X(kOpenGl, BOOL, wglMakeCurrent, (HDC dc, HGLRC context), (dc, context), 8)

#define PURUNIMO_GLU_ENTRIES(X)                                                          \
  X(kGlu, void, gluPerspective, (GLdouble fovY, GLdouble aspect, GLdouble zNear,          \
                                 GLdouble zFar), (fovY, aspect, zNear, zFar), 32)

namespace purunimo {
namespace {

enum Library : int { kOpenGl, kGlu };

void BindSystemOnce();

}  // namespace
}  // namespace purunimo

// Each entry point's first stub, which binds all of them and calls on, and its stand-in.
#define PURUNIMO_STUBS(result, name, parameters, arguments)                              \
  namespace purunimo::slots {                                                           \
  result APIENTRY name##StandIn parameters { return result(); }                         \
  result APIENTRY name##First parameters {                                              \
    BindSystemOnce();                                                                   \
    return purunimo_slot_##name arguments;                                              \
  }                                                                                     \
  }
#define PURUNIMO_FIRST(result, name, parameters) \
  namespace purunimo::slots {                    \
  result APIENTRY name##First parameters;        \
  }

// An imported entry point: its slot under the imported name.
#define PURUNIMO_SLOT(library, result, name, parameters, arguments, bytes)              \
  PURUNIMO_FIRST(result, name, parameters)                                              \
  extern "C" {                                                                          \
  result(APIENTRY* purunimo_slot_##name) parameters __asm__(PURUNIMO_IMPORT_SLOT(name, bytes)) = \
      purunimo::slots::name##First;                                                     \
  }                                                                                     \
  PURUNIMO_STUBS(result, name, parameters, arguments)
PURUNIMO_GL_ENTRIES(PURUNIMO_SLOT)

// A plain function under the header's own name, calling through its slot.
#define PURUNIMO_FUNCTION(library, result, name, parameters, arguments, bytes)          \
  PURUNIMO_FIRST(result, name, parameters)                                              \
  extern "C" {                                                                          \
  static result(APIENTRY* purunimo_slot_##name) parameters = purunimo::slots::name##First; \
  result APIENTRY name parameters { return purunimo_slot_##name arguments; }            \
  }                                                                                     \
  PURUNIMO_STUBS(result, name, parameters, arguments)
PURUNIMO_GLU_ENTRIES(PURUNIMO_FUNCTION)

namespace purunimo {
namespace {

struct Entry {
  Library library;
  const char* name;
  void (*bind)(void (*function)());  // nullptr: the stand-in
};

#define PURUNIMO_ENTRY(library, result, name, parameters, arguments, bytes)            \
  Entry{library, #name, [](void (*function)()) {                                        \
          using Pointer = decltype(purunimo_slot_##name);                               \
          purunimo_slot_##name =                                                        \
              function ? reinterpret_cast<Pointer>(function) : slots::name##StandIn;    \
        }},
const Entry kEntries[] = {PURUNIMO_GL_ENTRIES(PURUNIMO_ENTRY) PURUNIMO_GLU_ENTRIES(PURUNIMO_ENTRY)};

bool allBound = false;

void BindSystemOnce() {
  static const bool once = [] {
    if (!BindOpenGl(LoadSystemLibrary(L"opengl32.dll"), LoadSystemLibrary(L"glu32.dll"))) {
      OutputDebugStringW(
          L"purunimo: OpenGL or GLU is missing from the system folder; the saver shows its "
          L"background only\n");
    }
    return true;
  }();
  (void)once;
}

}  // namespace

bool BindOpenGl(HMODULE openGl, HMODULE glu) {
  const HMODULE modules[] = {openGl, glu};
  std::array<void (*)(), std::size(kEntries)> found{};
  bool all = true;
  for (std::size_t i = 0; i < std::size(kEntries); ++i) {
    found[i] = LibraryFunction<void (*)()>(modules[kEntries[i].library], kEntries[i].name);
    all = all && found[i];
  }
  for (std::size_t i = 0; i < std::size(kEntries); ++i) kEntries[i].bind(all ? found[i] : nullptr);
  allBound = all;
  return all;
}

bool SystemOpenGlReady() {
  BindSystemOnce();
  return allBound;
}

}  // namespace purunimo
