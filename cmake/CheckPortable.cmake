# SPDX-License-Identifier: MIT
# Fails when a portable core source includes a platform or GL header. The drawing layer
# (render/) may include GL, never a window system; the front ends (platform/win32, controls,
# dialog, saver, startup; x11, wayland, headless, web) are not checked here.
file(GLOB_RECURSE sources ${SRC}/*.cpp ${SRC}/*.h)
list(FILTER sources EXCLUDE REGEX "^${SRC}/(platform|controls|dialog|saver|startup|x11|wayland|headless|web)/")
set(bad "")
foreach(f ${sources})
  if(f MATCHES "^${SRC}/render/")
    set(pattern "windows\\.h|wingdi\\.h|winuser\\.h|X11/|EGL/|GL/glx|GL/osmesa")
  else()
    set(pattern "windows\\.h|wingdi\\.h|winuser\\.h|GL/|X11/|EGL/|emscripten")
  endif()
  file(STRINGS ${f} hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](${pattern})")
  if(hits)
    list(APPEND bad "${f}: ${hits}")
  endif()
endforeach()
if(bad)
  message(FATAL_ERROR "platform headers in the core:\n${bad}")
endif()
