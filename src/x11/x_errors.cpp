// SPDX-License-Identifier: MIT
// The error handlers of the hack's display connection.
#include "x11/x_errors.h"

#include <cstdio>
#include <cstdlib>

namespace purunimo {
namespace {

struct Kind {
  XErrorEvent first;
  unsigned long count = 0;
  bool told = false;
};

std::vector<Kind>& Kinds() {
  static std::vector<Kind> kinds;
  return kinds;
}

bool pending = false;
bool asking = false;  // a question whose error is its answer: not kept
unsigned long total = 0;

bool SameKind(const XErrorEvent& a, const XErrorEvent& b) {
  return a.error_code == b.error_code && a.request_code == b.request_code &&
         a.minor_code == b.minor_code;
}

int OnXError(Display*, XErrorEvent* error) {
  if (asking) return 0;
  ++total;
  pending = true;
  for (Kind& kind : Kinds()) {
    if (SameKind(kind.first, *error)) {
      ++kind.count;
      return 0;
    }
  }
  // Far fewer kinds than this exist for the few requests the hack makes.
  if (Kinds().size() < 64) Kinds().push_back(Kind{*error, 1, false});
  return 0;
}

int OnIoError(Display*) {
  std::fputs("purunimo: the connection to the display was lost\n", stderr);
  std::_Exit(1);
}

std::string Text(Display* display, const XErrorEvent& error) {
  char text[256] = "";
  XGetErrorText(display, error.error_code, text, sizeof text);
  char line[400];
  std::snprintf(line, sizeof line, "X error: %s (request %d.%d, resource 0x%lx)", text,
                error.request_code, error.minor_code, error.resourceid);
  return line;
}

// A round trip whose errors are the question's own answer.
template <class Question>
auto Ask(Display* display, Question question) {
  XSync(display, False);  // the errors of earlier requests are kept as usual
  asking = true;
  const auto answer = question();  // a round trip: its error has come when it returns
  asking = false;
  return answer;
}

}  // namespace

void TrapXErrors() {
  XSetErrorHandler(OnXError);
  XSetIOErrorHandler(OnIoError);
}

XErrorNews TakeXError(Display* display) {
  XErrorNews news;
  news.any = pending;
  pending = false;
  for (Kind& kind : Kinds()) {
    if (!kind.told) {
      kind.told = true;
      news.text = Text(display, kind.first);
      break;
    }
  }
  return news;
}

std::vector<std::string> RepeatedXErrors(Display* display) {
  std::vector<std::string> lines;
  for (const Kind& kind : Kinds()) {
    if (kind.count > 1) {
      lines.push_back(Text(display, kind.first) + ", " + std::to_string(kind.count) + " times");
    }
  }
  return lines;
}

void ForgetXErrors() {
  Kinds().clear();
  pending = false;
}

unsigned long XErrorCount() { return total; }

bool WindowAttributes(Display* display, Window window, XWindowAttributes* attributes) {
  return Ask(display, [&] { return XGetWindowAttributes(display, window, attributes); }) != 0;
}

bool WindowExists(Display* display, Window window) {
  XWindowAttributes attributes;
  return WindowAttributes(display, window, &attributes);
}

bool IsPixmap(Display* display, Drawable drawable) {
  Window root;
  int x, y;
  unsigned width, height, border, depth;
  return !WindowExists(display, drawable) &&
         Ask(display, [&] {
           return XGetGeometry(display, drawable, &root, &x, &y, &width, &height, &border, &depth);
         }) != 0;
}

}  // namespace purunimo
