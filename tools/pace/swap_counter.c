// SPDX-License-Identifier: MIT
/* Counts the frames a GL program shows, whoever wrote it: loaded with LD_PRELOAD, each
   glXSwapBuffers or eglSwapBuffers (the daemon's own hacks draw through EGL) adds one to a counter
   in the file SWAP_COUNT_FILE, mapped into memory so that the count is there to read while the
   program runs and after it is killed. A Wayland client that hands on its pictures in buffers of
   its own shows a frame with each buffer it attaches to a surface outside eglSwapBuffers (whose
   own attach is its swap, counted already). */
#define _GNU_SOURCE
#include <EGL/egl.h>
#include <GL/glx.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

static volatile long* counter;

__attribute__((constructor)) static void OpenCounter(void) {
  const char* path = getenv("SWAP_COUNT_FILE");
  if (!path) return;
  int fd = open(path, O_RDWR | O_CREAT, 0600);
  if (fd < 0) return;
  if (ftruncate(fd, sizeof(long)) == 0) {
    void* mapped = mmap(NULL, sizeof(long), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mapped != MAP_FAILED) counter = mapped;
  }
  close(fd);
}

void glXSwapBuffers(Display* display, GLXDrawable drawable) {
  static void (*real)(Display*, GLXDrawable);
  if (!real) real = (void (*)(Display*, GLXDrawable))dlsym(RTLD_NEXT, "glXSwapBuffers");
  if (counter) ++*counter;
  real(display, drawable);
}

static __thread int swapping;

EGLBoolean eglSwapBuffers(EGLDisplay display, EGLSurface surface) {
  static EGLBoolean (*real)(EGLDisplay, EGLSurface);
  if (!real) real = (EGLBoolean(*)(EGLDisplay, EGLSurface))dlsym(RTLD_NEXT, "eglSwapBuffers");
  if (counter) ++*counter;
  ++swapping;
  EGLBoolean result = real(display, surface);
  --swapping;
  return result;
}

/* libwayland-client's one way out for every request (the protocols' inline functions reach it
   through wl_proxy_marshal_flags), declared here so that X programs need no Wayland headers. */
struct wl_proxy;
struct wl_interface;
union wl_argument {
  void* o;
  long l;
};
enum { kSurfaceAttach = 1 };

struct wl_proxy* wl_proxy_marshal_array_flags(struct wl_proxy* proxy, unsigned opcode,
                                              const struct wl_interface* interface,
                                              unsigned version, unsigned flags,
                                              union wl_argument* args) {
  typedef struct wl_proxy* (*Marshal)(struct wl_proxy*, unsigned, const struct wl_interface*,
                                      unsigned, unsigned, union wl_argument*);
  typedef const char* (*ClassOf)(struct wl_proxy*);
  static Marshal real;
  static ClassOf class_of;
  if (!real) {
    real = (Marshal)dlsym(RTLD_NEXT, "wl_proxy_marshal_array_flags");
    class_of = (ClassOf)dlsym(RTLD_NEXT, "wl_proxy_get_class");
  }
  if (counter && !swapping && opcode == kSurfaceAttach && args && args[0].o && class_of) {
    const char* name = class_of(proxy);
    if (name && name[0] == 'w' && !strcmp(name, "wl_surface")) ++*counter;
  }
  return real(proxy, opcode, interface, version, flags, args);
}
