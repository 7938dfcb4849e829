// The error handlers of the hack's display connection.
#include "x11/x_errors.h"

#include <cstdio>
#include <cstdlib>

namespace purunimo {
namespace {

bool pending = false;
XErrorEvent first;

int OnXError(Display*, XErrorEvent* error) {
  if (!pending) first = *error;
  pending = true;
  return 0;
}

int OnIoError(Display*) {
  std::fputs("purunimo: the connection to the display was lost\n", stderr);
  std::_Exit(1);
}

}  // namespace

void TrapXErrors() {
  XSetErrorHandler(OnXError);
  XSetIOErrorHandler(OnIoError);
}

std::string TakeXError(Display* display) {
  if (!pending) return "";
  pending = false;
  char text[256] = "";
  XGetErrorText(display, first.error_code, text, sizeof text);
  char line[400];
  std::snprintf(line, sizeof line, "X error: %s (request %d.%d, resource 0x%lx)", text,
                first.request_code, first.minor_code, first.resourceid);
  return line;
}

bool WindowAttributes(Display* display, Window window, XWindowAttributes* attributes) {
  XSync(display, False);
  const bool before = pending;
  const Status found = XGetWindowAttributes(display, window, attributes);
  if (!found && !before) pending = false;  // this error was the question's own answer
  return found != 0;
}

bool WindowExists(Display* display, Window window) {
  XWindowAttributes attributes;
  return WindowAttributes(display, window, &attributes);
}

}  // namespace purunimo
