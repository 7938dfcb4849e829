// SPDX-License-Identifier: MIT
// The PeekMessage pump behind "let the window process its pending messages".
#include "platform/win32/messages.h"

#include <windows.h>

namespace purunimo {

bool ProcessPendingMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(int(msg.wParam));
      return false;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return true;
}

}  // namespace purunimo
