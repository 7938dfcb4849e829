// Entry point of purunimo.scr.
#include <windows.h>

#include "startup/main_win32.h"
#include "startup/system_calls_win32.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  return purunimo::Main(GetCommandLineW(), purunimo::PlatformSystemCalls());
}
