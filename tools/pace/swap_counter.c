// SPDX-License-Identifier: MIT
/* Counts the frames a GL program shows, whoever wrote it: loaded with LD_PRELOAD, each
   glXSwapBuffers or eglSwapBuffers (the daemon's own hacks draw through EGL) adds one to a counter
   in the file SWAP_COUNT_FILE, mapped into memory so that the count is there to read while the
   program runs and after it is killed. */
#define _GNU_SOURCE
#include <EGL/egl.h>
#include <GL/glx.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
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

EGLBoolean eglSwapBuffers(EGLDisplay display, EGLSurface surface) {
  static EGLBoolean (*real)(EGLDisplay, EGLSurface);
  if (!real) real = (EGLBoolean(*)(EGLDisplay, EGLSurface))dlsym(RTLD_NEXT, "eglSwapBuffers");
  if (counter) ++*counter;
  return real(display, surface);
}
