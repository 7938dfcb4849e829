// SPDX-License-Identifier: MIT
// A Command button is known by its window class; its window keeps the CommandWindow in
// GWLP_USERDATA from WM_NCCREATE to WM_NCDESTROY.
#include "dialog/prepare_buttons_win32.h"

#include <cwchar>

#include "controls/command_window_win32.h"

namespace purunimo {
namespace {

struct Request {
  bool initialise;
  bool enable;
};

BOOL CALLBACK PrepareOne(HWND child, LPARAM param) {
  wchar_t cls[64] = L"";
  GetClassNameW(child, cls, 64);
  if (std::wcscmp(cls, L"Purunimo_Command") != 0) return TRUE;
  auto* button = reinterpret_cast<CommandWindow*>(GetWindowLongPtrW(child, GWLP_USERDATA));
  if (!button) return TRUE;  // one that is going away: skip it, go on with the rest
  const auto& request = *reinterpret_cast<const Request*>(param);
  if (request.initialise) {
    button->Control().Initialize();
  } else {
    button->Control().SetEnabled(request.enable ? kTrue16 : kFalse16);
  }
  return TRUE;
}

}  // namespace

void PrepareButtons(HWND window, bool initialise, bool enable) {
  Request request{initialise, enable};
  EnumChildWindows(window, PrepareOne, reinterpret_cast<LPARAM>(&request));
}

}  // namespace purunimo
