// SPDX-License-Identifier: MIT
// Main: refuses a second instance, reads the settings where the mode needs them and
// opens the saver window, the settings dialog or the preview window.
#include "startup/main_win32.h"

#include <windows.h>

#include <filesystem>
#include <string>

#include "dialog_model/dialog_layout.h"
#include "platform/win32/profile_win32.h"
#include "platform/win32/system_calls_win32.h"
#include "platform/win32/text.h"
#include "saver/saver_window_win32.h"
#include "settings/settings.h"
#include "start_mode/start_mode.h"
#include "startup/preview_window_win32.h"
#include "startup/settings_dialog_win32.h"

namespace purunimo {
namespace {

int EndNow(SystemCalls& system) {
  system.EndProcess(0);
  return 0;
}

int RunMessageLoop() {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return msg.message == WM_QUIT ? int(msg.wParam) : 0;
}

// A window that went away during its own loading posted its quit request already; it is
// not meant for whoever pumps this thread next.
void DropQuitRequest() {
  MSG msg;
  PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

int RunPreview(uint32_t handle, SystemCalls& system) {
  PreviewWindow preview;
  if (!preview.Open(PreviewTarget(handle))) {
    DropQuitRequest();
    return EndNow(system);  // no box to live in: never stay behind invisible
  }
  const int code = RunMessageLoop();
  system.EndProcess(UINT(code));
  return code;
}

int RunSaver(bool announce, SystemCalls& system) {
  if (announce) {
    system.ShowCursor(false);
    SetSaverRunning(system, 0);
  }
  try {
    SaverWindow saver(TheSettings(), SaverStart{announce}, system);
    if (!saver.Open()) {
      DropQuitRequest();
      return 0;  // the window has ended the saver itself
    }
    const int code = RunMessageLoop();
    system.EndProcess(UINT(code));
    return code;
  } catch (...) {
    // The lattice storage could not be had, say: the cursor must not stay hidden for it.
    DebugNote("purunimo: the saver window could not be set up");
    RestoreAfterSaver(system, announce);
    system.EndProcess(1);
    return 1;
  }
}

// Held by a saver or a dialog for the life of its process. The caption test cannot see a
// window that another start is still making, and two starts at the same moment both pass
// it; only one of them can create this.
class InstanceClaim {
 public:
  InstanceClaim() = default;
  InstanceClaim(const InstanceClaim&) = delete;
  InstanceClaim& operator=(const InstanceClaim&) = delete;
  ~InstanceClaim() {
    if (handle_) CloseHandle(handle_);
  }

  // The modes with a window of their own claim; a preview only looks, so that it still
  // starts beside another preview, as the caption test lets it. False: another instance.
  bool Take(StartMode mode) {
    if (mode == StartMode::kPreview) {
      const HANDLE other = OpenMutexW(SYNCHRONIZE, FALSE, kInstanceMutexName);
      if (other) CloseHandle(other);
      return other == nullptr;
    }
    if (mode != StartMode::kConfigure && mode != StartMode::kSaver) return true;
    handle_ = CreateMutexW(nullptr, FALSE, kInstanceMutexName);
    return handle_ != nullptr && GetLastError() != ERROR_ALREADY_EXISTS;
  }

 private:
  HANDLE handle_ = nullptr;
};

}  // namespace

bool AnotherInstanceRuns() {
  const std::wstring saverCaption = Widen(kSaverCaption);
  const std::wstring dialogCaption = Widen(kDialogCaption);
  return FindWindowW(nullptr, saverCaption.c_str()) != nullptr ||
         FindWindowW(nullptr, dialogCaption.c_str()) != nullptr;
}

int Main(std::wstring_view commandLine, SystemCalls& system) {
  if (AnotherInstanceRuns()) return EndNow(system);
  const std::wstring arguments(ArgumentString(commandLine));
  const StartDecision decision = DecideStart(arguments);
  InstanceClaim claim;
  if (!claim.Take(decision.mode)) return EndNow(system);
  // The dialog and the saver share this executable, so no manifest can say it for them.
  system.SetDpiAwareness(WantedDpiAwareness(decision.mode));
  if (decision.mode == StartMode::kPreview) return RunPreview(decision.previewHandle, system);

  // The settings file beside the executable, through the profile service.
  const std::filesystem::path settingsFile = SettingsFile(ExecutableFolder());
  LoadSettings(TheSettings(), settingsFile, Win32ProfileBackend());
  switch (decision.mode) {
    case StartMode::kConfigure:
      // What a save that was killed left beside the file goes now, not only at the next OK.
      RemoveStaleSettingsTemporary(settingsFile);
      ShowSettingsDialogModal(settingsFile, Win32ProfileBackend());
      return EndNow(system);
    case StartMode::kSaver:
      return RunSaver(decision.announceSaver, system);
    default:
      return EndNow(system);
  }
}

}  // namespace purunimo
