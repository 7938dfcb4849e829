// SPDX-License-Identifier: MIT
// OpenGL and GLU from the system folder. The program calls gl*, glu* and wgl* as declared
// in the GL headers; system_gl.cpp supplies those imports itself and points them at the
// system's libraries the first time any of them is called, so no import of the program
// names a library that Windows would first look for beside the program. A GL function the
// program starts to call is one line in system_gl.cpp's table: until then the Windows link
// fails on its __imp_ name.
#pragma once

#include <windows.h>

namespace purunimo {

// Binds every entry point to the system folder's OPENGL32 and GLU32 once; true while all
// of them are bound to real functions. Otherwise every entry point stays a harmless stand-in
// (nothing drawn, zeros and null handles returned), so the saver shows only its background, as when
// the rendering context fails. Call it before ChoosePixelFormat: GDI then finds OPENGL32
// already loaded instead of searching for it.
bool SystemOpenGlReady();

// Points every entry point at these libraries' functions (all or none: a null module or a
// missing function leaves every one a stand-in); false when not all were found.
// SystemOpenGlReady binds the system's once; tests bind others.
bool BindOpenGl(HMODULE openGl, HMODULE glu);

}  // namespace purunimo
