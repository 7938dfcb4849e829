// SPDX-License-Identifier: MIT
// The saver session's host for X: what ends the hack, the window's size for the session,
// and the swap with the --fps overlay before it.
#include "x11/hack_run.h"

#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "posix/end_signals.h"
#include "posix/rasteriser_environment.h"
#include "render/gl_array_frame.h"
#include "render/gl_frame.h"
#include "session/frame_pacer.h"
#include "session/paced_wait.h"
#include "session/saver_session.h"
#include "x11/fps_overlay.h"
#include "x11/glx_context.h"
#include "x11/x_errors.h"
#include "x11/x_wait.h"

namespace purunimo {
namespace {

class HackHost {
 public:
  HackHost(Display* display, XTarget& target, const HackOptions& options, bool threadsSetHere)
      : display_(display),
        target_(target),
        options_(options),
        session_(SaverSession::Loaded(SetupFrom(options.settings))),
        pacer_(std::chrono::microseconds(options.delayMicroseconds)),
        // Its own window is drawn once it is mapped; the others are assumed seen.
        mapped_(!target.own),
        threadsSetHere_(threadsSetHere) {}

  int Run() {
    GlxContext context(display_, target_.visual.get(), target_.window);
    if (!context.Alive()) {
      if (WindowGone()) return 0;
      std::fputs("purunimo: no GLX context for the window's visual\n", stderr);
      return 1;
    }
    TakeBackRasteriserThreads(threadsSetHere_,
                              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    if (options_.fps) overlay_ = std::make_unique<FpsOverlay>(display_, target_.window);
    session_.Run(*this, gl_);
    if (overlay_) std::fprintf(stderr, "purunimo: %s\n", overlay_->Summary().c_str());
    overlay_.reset();
    return 0;  // the context goes before the window
  }

  bool Gone() const { return windowGone_; }

  // SaverHost: before each frame, its input, and the wait for the frame's time; its own
  // window that nobody can see gets no frames at all. The layout reaches the session here,
  // between frames: the window's size, and the monitors, fixed for the run.
  void PumpMessages() {
    struct Waiter {
      HackHost& host;
      bool Handle() { return host.HandleEvents(); }
      FrameReadiness Readiness() const {
        return host.mapped_ && !host.obscured_ ? FrameReadiness::kReady : FrameReadiness::kUnseen;
      }
      void Wait(std::chrono::microseconds longest) { WaitForXEvents(host.display_, longest); }
    } waiter{*this};
    if (!WaitForFrameTime(pacer_, waiter)) {
      session_.Stop();
      return;
    }
    if (toldWidth_ != target_.width || toldHeight_ != target_.height) {
      toldWidth_ = target_.width;
      toldHeight_ = target_.height;
      session_.Layout(gl_, {target_.width, target_.height, target_.viewports});
    }
  }

  // glDraw's message point, inside a frame: the input only, no waiting.
  bool MessagePoint() {
    if (!HandleEvents()) session_.Stop();
    return session_.Running();
  }

  void Swap() {
    const long long triangles = gl_.Arrays().VertexCount() / 3;
    if (overlay_ && target_.viewports.size() > 1) {
      // Over several monitors the figures go into the first monitor's corner.
      const Viewport& first = target_.viewports.front();
      glViewport(first.x, first.y, first.width, first.height);
      overlay_->Frame(triangles, first.width, first.height);
    } else if (overlay_) {
      overlay_->Frame(triangles, target_.width, target_.height);
    }
    if (target_.doubleBuffered) {
      glXSwapBuffers(display_, target_.window);
    } else {
      glFinish();
    }
  }

 private:
  // False when the hack is to end.
  bool HandleEvents() {
    if (EndSignalled() || windowGone_) return false;
    // XPending flushes the output and does not wait, so XNextEvent is called only when an event is
    // there and cannot block the frame loop.
    while (XPending(display_)) {
      XEvent event;
      XNextEvent(display_, &event);
      if (!Handle(event)) return false;
    }
    // A failed drawing call usually means the window has gone before its DestroyNotify.
    if (const XErrorNews news = TakeXError(display_); news.any) {
      if (WindowGone()) return false;
      if (!news.text.empty()) std::fprintf(stderr, "purunimo: %s\n", news.text.c_str());
    }
    // Asked again, since a signal may have come while the events were handled.
    return !EndSignalled();
  }

  bool Handle(const XEvent& event) {
    switch (event.type) {
      case ConfigureNotify:
        if (event.xconfigure.window == target_.window) {
          target_.width = event.xconfigure.width;
          target_.height = event.xconfigure.height;
        }
        return true;
      case DestroyNotify:
        if (event.xdestroywindow.window != target_.window) return true;
        windowGone_ = true;
        return false;
      case MapNotify:
      case UnmapNotify:
        if (event.xany.window == target_.window) mapped_ = event.type == MapNotify;
        return true;
      case VisibilityNotify:
        if (event.xvisibility.window == target_.window) {
          obscured_ = event.xvisibility.state == VisibilityFullyObscured;
        }
        return true;
      case KeyPress: {
        if (target_.fullScreen) return false;  // any key, as the Windows saver ends
        const KeySym key = XLookupKeysym(const_cast<XKeyEvent*>(&event.xkey), 0);
        return !(target_.own && (key == XK_Escape || key == XK_q || key == XK_Q));
      }
      case ButtonPress:
        return !target_.fullScreen;
      case ClientMessage:
        return !(target_.own && Atom(event.xclient.data.l[0]) == target_.deleteWindow);
      default:
        return true;
    }
  }

  bool WindowGone() {
    // Costs a round trip while the window exists; once it is found gone, the answer is kept and
    // the server is not asked again.
    if (!windowGone_ && !WindowExists(display_, target_.window)) windowGone_ = true;
    return windowGone_;
  }

  Display* display_;
  XTarget& target_;
  const HackOptions& options_;
  SaverSession session_;
  ArrayGlCalls gl_;
  int toldWidth_ = -1, toldHeight_ = -1;  // the size the session was told last; none at first
  FramePacer pacer_;
  bool mapped_, obscured_ = false;
  std::unique_ptr<FpsOverlay> overlay_;
  bool windowGone_ = false;
  bool threadsSetHere_;
};

}  // namespace

int RunHack(Display* display, XTarget& target, const HackOptions& options, bool threadsSetHere) {
  auto host =
      std::make_unique<HackHost>(display, target, options, threadsSetHere);  // the lattice is large
  const int status = host->Run();
  if (target.own && !host->Gone()) XDestroyWindow(display, target.window);
  XSync(display, False);
  if (host->Gone()) ForgetXErrors();  // the end of a window that is gone already says nothing
  TakeXError(display);
  return status;
}

}  // namespace purunimo
