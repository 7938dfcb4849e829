// A SystemCalls that records the platform-state calls of a start-up instead of making
// them, and helpers that drive the real windows from a thread timer while Main runs.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "startup/system_calls_win32.h"

namespace purunimo::testing {

class RecordingSystem : public SystemCalls {
 public:
  void ShowCursor(bool show) override;
  void SystemParameters(UINT action, UINT param) override;
  int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR& format) override;
  void EndProcess(UINT exitCode) override;

  // The calls up to and including the first EndProcess.
  std::vector<std::string> calls;
  // Calls other than EndProcess that came after the process should have ended.
  int callsAfterEnd = 0;
  bool ended = false;

  // What ChoosePixelFormat answers: -1 asks the platform, anything else is returned as is.
  int pixelFormat = -1;
  std::vector<unsigned char> formatBytes;

 private:
  void Record(std::string call);
};

// Runs `step` on this thread after `delayMs`, from inside whatever message loop runs then.
void After(UINT delayMs, std::function<void()> step);
// Drops pending timers of After that have not run.
void CancelPendingSteps();

// The saver window of this process, or nullptr.
HWND FindSaverWindow();

}  // namespace purunimo::testing
