// SPDX-License-Identifier: MIT
// Entry point of purunimo.scr.
#include <windows.h>

#include "platform/win32/system_calls_win32.h"
#include "startup/main_win32.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  try {
    return purunimo::Main(GetCommandLineW(), purunimo::PlatformSystemCalls());
  } catch (...) {
    return 1;  // nothing is ever shown to the user; the end is all that is left
  }
}
