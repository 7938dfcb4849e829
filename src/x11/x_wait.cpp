// SPDX-License-Identifier: MIT
// ppoll() on the display's connection: no spinning, and events that Xlib has already read
// into its queue end the wait at once.
#include "x11/x_wait.h"

#include <poll.h>

#include <ctime>

namespace purunimo {

void WaitForXEvents(Display* display, std::chrono::microseconds bound) {
  // XPending flushes the requests still buffered first, so the server has them all while
  // the hack sleeps.
  if (XPending(display)) return;
  pollfd connection = {ConnectionNumber(display), POLLIN, 0};
  const timespec timeout = {static_cast<time_t>(bound.count() / 1000000),
                            static_cast<long>(bound.count() % 1000000) * 1000};
  ppoll(&connection, 1, &timeout, nullptr);
}

}  // namespace purunimo
