// SPDX-License-Identifier: MIT
// Class registration for the child-window objects of object_window.h.
#include "platform/win32/object_window.h"

namespace purunimo {

// Makes a window class available under its name. A name already registered counts as success and
// keeps its first procedure, so a different proc passed later has no effect.
bool RegisterObjectWindowClass(const wchar_t* className, WNDPROC proc) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExW(instance, className, &existing)) return true;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = className;
  return RegisterClassExW(&wc) != 0;
}

}  // namespace purunimo
