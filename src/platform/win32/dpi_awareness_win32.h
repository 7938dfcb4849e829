// SPDX-License-Identifier: MIT
// Sets the process's DPI awareness for its mode with whatever this system offers, newest
// first; the functions are looked up at run time, so the program still starts without them.
#pragma once

#include <windows.h>

#include "start_mode/dpi_awareness.h"

namespace purunimo {

// The system's functions; one it lacks stays null.
struct DpiFunctions {
  BOOL(WINAPI* setProcessDpiAwarenessContext)(HANDLE context) = nullptr;  // user32, Windows 10
  HRESULT(WINAPI* setProcessDpiAwareness)(int awareness) = nullptr;       // shcore, Windows 8.1
  BOOL(WINAPI* setProcessDpiAware)() = nullptr;                           // user32, Vista
};

DpiFunctions LoadDpiFunctions();

// Which awareness the process ended up with, as far as its own calls decide it.
enum class DpiResult {
  kUnchanged,      // nothing asked, or nothing available: the system's default stays
  kPerMonitorV2,   // SetProcessDpiAwarenessContext(PER_MONITOR_AWARE_V2)
  kPerMonitor,     // SetProcessDpiAwareness(PROCESS_PER_MONITOR_DPI_AWARE)
  kSystemAware,    // SetProcessDPIAware
  kGdiScaled,      // SetProcessDpiAwarenessContext(UNAWARE_GDISCALED)
  kAlreadyChosen,  // set before us (a manifest, the user's compatibility settings): kept
};

// Per-monitor: version 2 where the system has it, otherwise version 1, otherwise system
// aware. System-scaled: GDI-scaled unaware where available, otherwise left unaware, which a
// process without a manifest is from the start.
DpiResult ApplyDpiAwareness(DpiAwareness wanted, const DpiFunctions& functions);

}  // namespace purunimo
