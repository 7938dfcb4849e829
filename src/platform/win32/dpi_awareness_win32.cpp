// SPDX-License-Identifier: MIT
// DPI awareness by the newest means the system has, the older ones as fallbacks.
#include "platform/win32/dpi_awareness_win32.h"

#include "platform/win32/text.h"

namespace purunimo {
namespace {

// The DPI_AWARENESS_CONTEXT values, fixed by the platform; spelled out here because older
// SDK headers lack them.
const HANDLE kPerMonitorAwareV2 = reinterpret_cast<HANDLE>(intptr_t{-4});
const HANDLE kUnawareGdiScaled = reinterpret_cast<HANDLE>(intptr_t{-5});
constexpr int kProcessPerMonitorDpiAware = 2;

template <class F>
F Lookup(HMODULE module, const char* name) {
  if (!module) return nullptr;
  // Through the generic function type, which converts to any other without a warning.
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// False when the process had its awareness before we asked: then it must stay so.
bool ContextCall(const DpiFunctions& f, HANDLE context, bool& alreadyChosen) {
  if (!f.setProcessDpiAwarenessContext) return false;
  SetLastError(0);
  if (f.setProcessDpiAwarenessContext(context)) return true;
  alreadyChosen = GetLastError() == ERROR_ACCESS_DENIED;
  return false;  // ERROR_INVALID_PARAMETER: a system that does not know this context
}

DpiResult PerMonitor(const DpiFunctions& f) {
  bool alreadyChosen = false;
  if (ContextCall(f, kPerMonitorAwareV2, alreadyChosen)) return DpiResult::kPerMonitorV2;
  if (alreadyChosen) return DpiResult::kAlreadyChosen;
  if (f.setProcessDpiAwareness) {
    const HRESULT result = f.setProcessDpiAwareness(kProcessPerMonitorDpiAware);
    if (SUCCEEDED(result)) return DpiResult::kPerMonitor;
    if (result == E_ACCESSDENIED) return DpiResult::kAlreadyChosen;
  }
  if (f.setProcessDpiAware && f.setProcessDpiAware()) return DpiResult::kSystemAware;
  // Still correct, only stretched and blurred by the system on a scaled display.
  DebugNote("purunimo: no DPI awareness could be set; the picture will be scaled");
  return DpiResult::kUnchanged;
}

DpiResult SystemScaled(const DpiFunctions& f) {
  bool alreadyChosen = false;
  if (ContextCall(f, kUnawareGdiScaled, alreadyChosen)) return DpiResult::kGdiScaled;
  return alreadyChosen ? DpiResult::kAlreadyChosen : DpiResult::kUnchanged;
}

}  // namespace

DpiFunctions LoadDpiFunctions() {
  DpiFunctions f;
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  f.setProcessDpiAwarenessContext =
      Lookup<decltype(f.setProcessDpiAwarenessContext)>(user32, "SetProcessDpiAwarenessContext");
  f.setProcessDpiAware = Lookup<decltype(f.setProcessDpiAware)>(user32, "SetProcessDPIAware");
  // Only from the system folder: the program may sit in a downloads folder beside anything.
  // Systems that have shcore also know this flag; older ones simply find no library.
  const HMODULE shcore = LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  f.setProcessDpiAwareness =
      Lookup<decltype(f.setProcessDpiAwareness)>(shcore, "SetProcessDpiAwareness");
  return f;
}

DpiResult ApplyDpiAwareness(DpiAwareness wanted, const DpiFunctions& functions) {
  switch (wanted) {
    case DpiAwareness::kPerMonitor:
      return PerMonitor(functions);
    case DpiAwareness::kSystemScaled:
      return SystemScaled(functions);
    default:
      return DpiResult::kUnchanged;
  }
}

}  // namespace purunimo
