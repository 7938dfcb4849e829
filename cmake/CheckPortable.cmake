# Fails when a portable core source includes a platform or GL header. The drawing layer's
# GL files (render/gl_*) may include GL, never a window system; the Linux hack (x11/), the
# Wayland program (wayland/), the headless renderer (headless/) and the browser page (web/) are
# front ends like the Windows files.
file(GLOB_RECURSE sources ${SRC}/*.cpp ${SRC}/*.h)
list(FILTER sources EXCLUDE REGEX "(_win32\\.(cpp|h)$|/platform/|/x11/|/wayland/|/headless/|/web/)")
set(bad "")
foreach(f ${sources})
  if(f MATCHES "/render/gl_[^/]*$")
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
