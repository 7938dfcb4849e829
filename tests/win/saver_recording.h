// SPDX-License-Identifier: MIT
// A SystemCalls that records the platform-state calls of a start-up instead of making
// them, and helpers that drive the real windows from a thread timer while Main runs.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/system_calls_win32.h"

namespace purunimo {
class SaverWindow;
struct Settings;
}  // namespace purunimo

namespace purunimo::testing {

class RecordingSystem : public SystemCalls {
 public:
  void ShowCursor(bool show) override;
  void SystemParameters(UINT action, UINT param) override;
  int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR& format) override;
  void EndProcess(UINT exitCode) override;
  void SetDpiAwareness(DpiAwareness wanted) override;
  std::vector<ScreenRect> Monitors() override;

  // The calls up to and including the first EndProcess.
  std::vector<std::string> calls;
  // Calls other than EndProcess that came after the process should have ended.
  int callsAfterEnd = 0;
  bool ended = false;

  // What ChoosePixelFormat answers: -1 asks the platform, anything else is returned as is.
  int pixelFormat = -1;
  std::vector<unsigned char> formatBytes;

  // What the start-up asked for, kept apart from the ordered calls; nothing: never asked.
  std::optional<DpiAwareness> awareness;

  // What Monitors answers: nothing asks the platform, a list is returned as it is.
  std::optional<std::vector<ScreenRect>> monitors;

 private:
  void Record(std::string call);
};

// Runs `step` on this thread after `delayMs`, from inside whatever message loop runs then.
void After(UINT delayMs, std::function<void()> step);
// Runs `step` once `ready` holds, looking every 50 ms; after 10 s it runs it anyway.
void WhenReady(std::function<bool()> ready, std::function<void()> step, int triesLeft = 200);
// Drops pending timers of After that have not run.
void CancelPendingSteps();

// The saver window of this thread, or nullptr.
HWND FindSaverWindow();

// Opens a saver window with these settings and runs its loop; `probe` runs inside the loop
// once two frames have been drawn, then a key ends the saver.
void WithSaver(const Settings& settings, RecordingSystem& system,
               std::function<void(SaverWindow&)> probe);

// Moves this thread to a desktop of its own (once per process, before its first window), so
// that test processes running side by side in one Wine server do not see each other's
// windows: the single-instance test would otherwise refuse to start.
void UsePrivateDesktop();

// Base of the suites that open the program's windows.
class OwnDesktopTest : public ::testing::Test {
 protected:
  void SetUp() override { UsePrivateDesktop(); }
};

}  // namespace purunimo::testing
