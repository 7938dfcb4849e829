// SPDX-License-Identifier: MIT
/* GNOME's session manager as far as the idle mode asks it, on the session bus: whether
   something inhibits idleness (IsInhibited), and InhibitorRemoved when it lets go. Lines on
   the standard input steer it:
     inhibit     from now on idleness is inhibited
     uninhibit   no longer, and the signal says so
   Prints "ready" once it owns its name and "ok" after each line; ends at the input's end. */
#include <poll.h>
#include <stdio.h>
#include <string.h>
#include <systemd/sd-bus.h>

#define PATH "/org/gnome/SessionManager"
#define INTERFACE "org.gnome.SessionManager"
enum { kIdle = 8 };

static int inhibited;

static int IsInhibited(sd_bus_message* message, void* data, sd_bus_error* error) {
  (void)data;
  (void)error;
  uint32_t flags = 0;
  if (sd_bus_message_read(message, "u", &flags) < 0) return -1;
  return sd_bus_reply_method_return(message, "b", inhibited && (flags & kIdle));
}

static const sd_bus_vtable kVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("IsInhibited", "u", "b", IsInhibited, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_SIGNAL("InhibitorRemoved", "o", 0),
    SD_BUS_VTABLE_END,
};

int main(void) {
  sd_bus* bus = NULL;
  if (sd_bus_open_user(&bus) < 0 ||
      sd_bus_add_object_vtable(bus, NULL, PATH, INTERFACE, kVtable, NULL) < 0 ||
      sd_bus_request_name(bus, INTERFACE, 0) < 0) {
    fprintf(stderr, "fake_session_manager: no session bus, or its name taken\n");
    return 1;
  }
  printf("ready\n");
  fflush(stdout);
  char line[64];
  for (;;) {
    while (sd_bus_process(bus, NULL) > 0) {
    }
    struct pollfd fds[2] = {{0, POLLIN, 0}, {sd_bus_get_fd(bus), POLLIN, 0}};
    if (poll(fds, 2, 100) < 0) break;
    if (!(fds[0].revents & (POLLIN | POLLHUP))) continue;
    if (!fgets(line, sizeof line, stdin)) break;
    if (strncmp(line, "inhibit", 7) == 0) {
      inhibited = 1;
    } else if (strncmp(line, "uninhibit", 9) == 0) {
      inhibited = 0;
      sd_bus_emit_signal(bus, PATH, INTERFACE, "InhibitorRemoved", "o", PATH "/Inhibitor1");
    }
    sd_bus_flush(bus);
    printf("ok\n");
    fflush(stdout);
  }
  sd_bus_flush_close_unref(bus);
  return 0;
}
