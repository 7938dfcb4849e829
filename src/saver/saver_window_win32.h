// SPDX-License-Identifier: MIT
// The full-screen saver window Purunimo_S, the Windows host of the saver session: covers
// every monitor, loads the session and the GL context in the described order, runs the
// session's frame loop while it is active, and ends the saver on any key or mouse button.
// It keeps what only Windows knows: whether the start announced a running saver.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/win32/form.h"
#include "saver/gl_context_win32.h"
#include "session/saver_session.h"

namespace purunimo {

class SystemCalls;

// What the start-up decided, handed in as values: nothing is read again later.
struct SaverStart {
  bool announced = false;  // the start told the platform that a saver runs; the end undoes it
};

inline constexpr wchar_t kSaverClassName[] = L"Purunimo_S";
inline constexpr char kSaverCaption[] = "Purunimo_Main";

class SaverWindow : public Form {
 public:
  // settings as read (never changed here); start: what the start-up decided (whether it
  // announced a running saver, which the end undoes).
  SaverWindow(const Settings& settings, SaverStart start, SystemCalls& system);
  ~SaverWindow() override;

  // Creates and loads the window. False when it did not come up (no window, or no pixel
  // format; the latter has already ended the saver).
  bool Open();

  // The saver host (session/saver_host.h). PumpMessages handles pending messages and masks
  // the floating-point traps that a handler may have unmasked, before the field pass runs.
  void PumpMessages();
  // glDraw's message point: handles pending messages, false when the saver is over.
  bool MessagePoint();
  void Swap();
  // The frame at the session's time through another host and graphics layer, laid out over
  // the window's monitors, as the loop would draw it.
  template <SaverHost H, FrameGl G>
  bool DrawFrameWith(H& host, G& gl) {
    return session_.Redraw(host, gl);
  }

  // Ends the saver in order: undo the announcement (mode "S"), stop the loop, switch the
  // platform's screen saver on, unload the window, end the process.
  void EndSaver();

  const SaverSession& Session() const { return session_; }

 protected:
  void OnLoad() override;
  void OnActivate() override;
  void OnKeyDown(UINT keyCode, int shift) override;
  void OnMouseDown(int button, int shift, int x, int y) override;
  void OnUnload() override;
  void OnGone() override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  void LayOut();
  void InitGL();
  void Activate();
  void RefreshProjection();
  void RestoreSystemState();

  SystemCalls& system_;
  SaverStart start_;
  SaverSession session_;
  std::vector<Viewport> monitors_;  // in the window's coordinates, as LayOut found them
  GlContext context_;
  HDC dc_ = nullptr;
  bool loading_ = false;
  bool loadFailed_ = false;
  bool activatePending_ = false;  // activated while loading: start once Load is done
  bool activating_ = false;       // on the way from Activate into the loop
  bool ending_ = false;
  bool restored_ = false;
};

}  // namespace purunimo
