// SPDX-License-Identifier: MIT
/* Linked into the Linux front ends of the sanitize build only: libraries stay loaded until
   the process ends, so the leak checker, which runs then, still knows the GL driver that a
   leaked block came from and the suppressions can name it. */
int dlclose(void* handle) {
  (void)handle;
  return 0;
}
