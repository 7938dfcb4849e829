// SPDX-License-Identifier: MIT
// XGetGeometry for everyone in the process, Mesa's software rasteriser included: its
// window-size query leaves width and height unset when the window has gone (destroyed by
// another client between two frames), and it then allocates and draws into buffers of
// whatever size the stack held. Here a failed query answers a size of 0 instead.
#include <X11/Xlib.h>
#include <dlfcn.h>

namespace {

using GetGeometry = Status (*)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*,
                               unsigned*, unsigned*);

GetGeometry Xlib() {
  static const auto real = reinterpret_cast<GetGeometry>(dlsym(RTLD_NEXT, "XGetGeometry"));
  return real;
}

}  // namespace

extern "C" Status XGetGeometry(Display* display, Drawable drawable, Window* root, int* x, int* y,
                               unsigned* width, unsigned* height, unsigned* border,
                               unsigned* depth) {
  *root = 0;
  *x = *y = 0;
  *width = *height = *border = *depth = 0;
  const GetGeometry real = Xlib();
  if (real == nullptr) return 0;
  return real(display, drawable, root, x, y, width, height, border, depth);
}
