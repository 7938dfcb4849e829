// SPDX-License-Identifier: MIT
/* A key for KDE's compositor, which has no virtual keyboard: pressed and let go through its
   fake input interface (offered to the tests, as to any client, once its permission checks
   are off). Ends with 0 once both reached the compositor, 1 without the interface. */
#include <stdio.h>
#include <string.h>
#include <wayland-client.h>

#include "fake-input-client-protocol.h"
#include "wayland_tool.h"

enum { kKeyQ = 16, kReleased = 0, kPressed = 1 };

static struct org_kde_kwin_fake_input* input;

static void OnGlobal(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                     uint32_t version) {
  (void)data;
  if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4) {
    input = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4);
  }
}

int main(void) {
  struct wl_registry* registry;
  struct wl_display* display = ConnectForGlobals("fake_key", OnGlobal, &registry);
  if (!display) return 1;
  if (!input) {
    fprintf(stderr, "fake_key: the compositor offers no org_kde_kwin_fake_input 4\n");
    wl_display_disconnect(display);
    return 1;
  }
  org_kde_kwin_fake_input_authenticate(input, "purunimo tests", "a key for the saver");
  org_kde_kwin_fake_input_keyboard_key(input, kKeyQ, kPressed);
  wl_display_roundtrip(display);
  org_kde_kwin_fake_input_keyboard_key(input, kKeyQ, kReleased);
  const int status = wl_display_roundtrip(display) < 0;
  org_kde_kwin_fake_input_destroy(input);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return status;
}
