// SPDX-License-Identifier: MIT
/* What each of the tests' own Wayland tools does first: connect and hear the globals once. */
#pragma once

#include <stdio.h>
#include <wayland-client.h>

typedef void (*OnToolGlobal)(void* data, struct wl_registry* registry, uint32_t name,
                             const char* interface, uint32_t version);

static void OnToolGlobalRemove(void* data, struct wl_registry* registry, uint32_t name) {
  (void)data;
  (void)registry;
  (void)name;
}

/* The connection with every global told to on_global, or NULL and a line naming the tool. */
static struct wl_display* ConnectForGlobals(const char* tool, OnToolGlobal on_global,
                                            struct wl_registry** registry) {
  static struct wl_registry_listener listener;
  listener.global = on_global;
  listener.global_remove = OnToolGlobalRemove;
  struct wl_display* display = wl_display_connect(NULL);
  if (!display) {
    fprintf(stderr, "%s: no Wayland display\n", tool);
    return NULL;
  }
  *registry = wl_display_get_registry(display);
  wl_registry_add_listener(*registry, &listener, NULL);
  wl_display_roundtrip(display);
  return display;
}
