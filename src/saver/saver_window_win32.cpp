// SPDX-License-Identifier: MIT
// Purunimo_S: window set-up over every monitor, fixed GL state, projection, the frame loop's
// host and the orderly end of the saver.
#include "saver/saver_window_win32.h"

#include <utility>

#include "platform/win32/messages.h"
#include "platform/win32/system_calls_win32.h"
#include "render/gl_frame.h"
#include "saver/float_traps_win32.h"
#include "session/monitor_layout.h"
#include "settings/setting_facts.h"

namespace purunimo {
namespace {

// Posted to start the loop once Load has finished, so the loop never runs inside Load.
constexpr UINT kActivateMessage = WM_APP + 1;

COLORREF Colour(ToneRgb c) { return RGB(c.r, c.g, c.b); }

COLORREF WindowBackground(int16_t tone) {
  return Colour(ToneBackground(tone).value_or(kNoToneWindowColour));
}

}  // namespace

SaverWindow::SaverWindow(const Settings& settings, SaverStart start, SystemCalls& system)
    : system_(system), start_(start), session_(SetupFrom(settings)) {}

SaverWindow::~SaverWindow() {
  // Unload before the members go: Form's destructor would be too late for OnUnload.
  ending_ = true;
  Unload();
}

bool SaverWindow::Open() {
  FormDesign design;
  design.className = kSaverClassName;
  design.caption = kSaverCaption;
  design.style = WS_POPUP;
  // Not in the task bar; topmost from the start, so that nobody (the task bar, a test looking
  // at the window) sees it shown and not yet above the rest before Load makes it topmost.
  design.exStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
  design.classStyle = CS_OWNDC;  // one device context for the window's whole life
  design.background = Colour(kNoToneWindowColour);
  if (!Load(design)) return false;
  return !loadFailed_ && Handle() != nullptr;
}

void SaverWindow::OnLoad() {
  loading_ = true;
  LayOut();
  SetBackColor(WindowBackground(session_.Setup().tone));
  session_.LoadTables();
  dc_ = GetDC(Handle());
  if (!CreateGLContext(dc_, context_, system_)) {
    loadFailed_ = true;
    loading_ = false;
    // Ends like a normal end would, so the cursor and the announcement do not stay behind.
    EndSaver();
    return;
  }
  InitGL();
  ShowWindow(Handle(), SW_SHOWNORMAL);
  SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  loading_ = false;
  if (activatePending_ || GetActiveWindow() == Handle()) {
    PostMessageW(Handle(), kActivateMessage, 0, 0);
  }
}

// The window over the whole virtual screen, every monitor a viewport of its own. On a
// single monitor that is the primary screen from (0, 0), as it has always been. The session
// is told with the window's size, when the projection is set.
void SaverWindow::LayOut() {
  const ScreenRect primary{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  MonitorLayout layout = LayOutMonitors(system_.Monitors(), primary);
  const ScreenRect& area = layout.window;
  SetWindowPos(Handle(), nullptr, area.left, area.top, area.Width(), area.Height(),
               SWP_NOZORDER | SWP_NOACTIVATE);
  monitors_ = std::move(layout.viewports);
}

void SaverWindow::InitGL() {
  OpenGlCalls gl;
  session_.InitGL(gl);
}

void SaverWindow::OnActivate() {
  if (loading_) {
    activatePending_ = true;
    return;
  }
  Activate();
}

void SaverWindow::Activate() {
  if (ending_ || !Handle()) return;
  RefreshProjection();
  // A repeated activation, while the loop runs or while this one is still on its way into
  // it, only refreshes the projection.
  if (session_.Looping() || activating_) return;
  activating_ = true;
  PumpMessages();
  OpenGlCalls gl;
  if (!ending_ && Handle()) session_.Run(*this, gl);
  activating_ = false;
}

void SaverWindow::RefreshProjection() {
  if (!context_.Alive()) return;
  RECT client{};
  GetClientRect(Handle(), &client);
  OpenGlCalls gl;
  session_.Layout(gl, {client.right - client.left, client.bottom - client.top, monitors_});
}

void SaverWindow::PumpMessages() {
  if (!ProcessPendingMessages()) EndSaver();  // a quit request ends the saver like a close
  MaskFloatingPointTraps();
}

bool SaverWindow::MessagePoint() {
  PumpMessages();
  return session_.Running() && !ending_;
}

void SaverWindow::Swap() { SwapBuffers(dc_); }

void SaverWindow::RestoreSystemState() {
  if (restored_) return;
  restored_ = true;
  session_.Stop();
  RestoreAfterSaver(system_, start_.announced);
}

void SaverWindow::EndSaver() {
  if (ending_) return;
  ending_ = true;
  RestoreSystemState();
  Unload();
  system_.EndProcess(0);
}

void SaverWindow::OnKeyDown(UINT, int) { EndSaver(); }

void SaverWindow::OnMouseDown(int, int, int, int) { EndSaver(); }

void SaverWindow::OnUnload() {
  DeleteGLContext(context_);
  session_.Stop();
  // Destroyed some other way than EndSaver: still leave the platform as EndSaver would.
  RestoreSystemState();
  ending_ = true;
}

void SaverWindow::OnGone() {
  dc_ = nullptr;
  PostQuitMessage(0);
}

bool SaverWindow::OnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
  result = 0;
  switch (message) {
    case kActivateMessage:
      activatePending_ = false;
      Activate();
      return true;
    case WM_SYSCOMMAND:
      // Alt must end the saver, not open a menu loop; the platform's own saver must not start.
      return (wParam & 0xFFF0) == SC_KEYMENU || (wParam & 0xFFF0) == SC_SCREENSAVE;
    case WM_DISPLAYCHANGE:
    case WM_DPICHANGED:
      // Monitors added, removed, moved or rescaled: cover them all again. The size the
      // system suggests for a new DPI would fit one monitor only, so it is not taken.
      LayOut();
      RefreshProjection();
      return true;
    case WM_CLOSE:
      EndSaver();
      return true;
    case WM_ENDSESSION:
      if (wParam) EndSaver();
      return true;
    default:
      return false;
  }
}

}  // namespace purunimo
