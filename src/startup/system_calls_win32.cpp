// The real platform calls behind SystemCalls, and SetSaverRunning.
#include "startup/system_calls_win32.h"

namespace purunimo {

void SystemCalls::ShowCursor(bool show) { ::ShowCursor(show ? TRUE : FALSE); }

void SystemCalls::SystemParameters(UINT action, UINT param) {
  SystemParametersInfoW(action, param, nullptr, 0);
}

int SystemCalls::ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR& format) {
  return ::ChoosePixelFormat(dc, &format);
}

void SystemCalls::EndProcess(UINT exitCode) { ExitProcess(exitCode); }

SystemCalls& PlatformSystemCalls() {
  static SystemCalls calls;
  return calls;
}

void SetSaverRunning(SystemCalls& system, int16_t flag) {
  // The complement turns flag 0 into 0xFFFFFFFF, which is non-zero and means running, and flag -1
  // into 0, which means stopped.
  system.SystemParameters(SPI_SETSCREENSAVERRUNNING, UINT(~int32_t(flag)));
}

void RestoreAfterSaver(SystemCalls& system, bool announced) {
  // The platform's ShowCursor steps a display counter, so only a start that hid the cursor may
  // show it again; an unmatched call would leave the counter one too high.
  if (announced) {
    SetSaverRunning(system, -1);
    system.ShowCursor(true);
  }
  system.SystemParameters(SPI_SETSCREENSAVEACTIVE, 1);
}

}  // namespace purunimo
