// SPDX-License-Identifier: MIT
// The platform calls whose effects outlive the process (cursor, screen-saver flags), the
// process end itself, its DPI awareness and the monitor list, behind one seam so tests can record
// their order and hand in monitors that the machine does not have.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "common/screen_rect.h"
#include "start_mode/dpi_awareness.h"

namespace purunimo {

class SystemCalls {
 public:
  virtual ~SystemCalls() = default;
  virtual void ShowCursor(bool show);
  // SystemParametersInfo with no pointer and no profile update.
  virtual void SystemParameters(UINT action, UINT param);
  virtual int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR& format);
  // Before the first window: how the system is to treat the process's pixels.
  virtual void SetDpiAwareness(DpiAwareness wanted);
  // Every monitor's rectangle in virtual-screen pixels (EnumDisplayMonitors); empty when the
  // platform gives none.
  virtual std::vector<ScreenRect> Monitors();
  // Ends the process at once. A recording replacement returns, and its callers then unwind
  // without doing anything more.
  virtual void EndProcess(UINT exitCode);
};

// The real calls.
SystemCalls& PlatformSystemCalls();

// Tells the platform whether a screen saver runs; the flag is inverted as the platform's
// screen savers have always passed it: False (0) announces one, True (-1) announces none.
void SetSaverRunning(SystemCalls& system, int16_t flag);

// What every end of the saver leaves behind: when the start announced a running saver
// (mode "S"), the announcement undone and the cursor shown again; in every case the
// platform's screen saver switched on.
void RestoreAfterSaver(SystemCalls& system, bool announced);

}  // namespace purunimo
