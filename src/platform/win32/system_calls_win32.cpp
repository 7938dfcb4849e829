// SPDX-License-Identifier: MIT
// The real platform calls behind SystemCalls, and SetSaverRunning.
#include "platform/win32/system_calls_win32.h"

#include "platform/win32/dpi_awareness_win32.h"

namespace purunimo {
namespace {

BOOL CALLBACK AddMonitor(HMONITOR, HDC, LPRECT rect, LPARAM list) {
  try {
    reinterpret_cast<std::vector<ScreenRect>*>(list)->push_back(
        {int(rect->left), int(rect->top), int(rect->right), int(rect->bottom)});
    return TRUE;
  } catch (...) {
    return FALSE;  // out of memory: no exception may cross the platform's callback
  }
}

}  // namespace

void SystemCalls::ShowCursor(bool show) { ::ShowCursor(show ? TRUE : FALSE); }

void SystemCalls::SystemParameters(UINT action, UINT param) {
  SystemParametersInfoW(action, param, nullptr, 0);
}

int SystemCalls::ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR& format) {
  return ::ChoosePixelFormat(dc, &format);
}

void SystemCalls::SetDpiAwareness(DpiAwareness wanted) {
  ApplyDpiAwareness(wanted, LoadDpiFunctions());
}

std::vector<ScreenRect> SystemCalls::Monitors() {
  std::vector<ScreenRect> monitors;
  // A list cut short still covers more than none would: keep what came.
  EnumDisplayMonitors(nullptr, nullptr, &AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

void SystemCalls::EndProcess(UINT exitCode) { ExitProcess(exitCode); }

SystemCalls& PlatformSystemCalls() {
  static SystemCalls calls;
  return calls;
}

void SetSaverRunning(SystemCalls& system, int16_t flag) {
  system.SystemParameters(SPI_SETSCREENSAVERRUNNING, UINT(~int32_t(flag)));
}

void RestoreAfterSaver(SystemCalls& system, bool announced) {
  if (announced) {
    SetSaverRunning(system, -1);
    system.ShowCursor(true);
  }
  system.SystemParameters(SPI_SETSCREENSAVEACTIVE, 1);
}

}  // namespace purunimo
