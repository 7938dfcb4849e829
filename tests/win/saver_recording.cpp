// SPDX-License-Identifier: MIT
// Recording SystemCalls and thread-timer steps for the start-up and saver tests.
#include "saver_recording.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "saver/saver_window_win32.h"
#include "settings/settings.h"

namespace purunimo::testing {
namespace {

// Logs system calls as strings until EndProcess, and runs queued closures from inside whatever
// message loop is pumping. After stores a closure in this map under its timer id, RunStep takes it
// out when the timer fires, and WhenReady polls by queueing itself again. WithSaver joins both
// halves: it opens a saver, probes it and pumps messages until the loop ends. The map has no lock
// and the timers belong to the thread that set them, so one thread must do it all.
std::map<UINT_PTR, std::function<void()>>& Steps() {
  static std::map<UINT_PTR, std::function<void()>> steps;
  return steps;
}

void CALLBACK RunStep(HWND, UINT, UINT_PTR id, DWORD) {
  // A Windows timer keeps firing until it is killed, and a step must run only once.
  KillTimer(nullptr, id);
  auto it = Steps().find(id);
  if (it == Steps().end()) return;
  // The step leaves the map before it runs, since it may itself call After or CancelPendingSteps
  // and change the map.
  std::function<void()> step = std::move(it->second);
  Steps().erase(it);
  step();
}

}  // namespace

void RecordingSystem::Record(std::string call) {
  if (ended) {
    if (call.rfind("EndProcess", 0) != 0) ++callsAfterEnd;
    return;
  }
  calls.push_back(std::move(call));
}

void RecordingSystem::ShowCursor(bool show) { Record(show ? "ShowCursor(1)" : "ShowCursor(0)"); }

void RecordingSystem::SystemParameters(UINT action, UINT param) {
  std::string name = action == SPI_SETSCREENSAVERRUNNING ? "SPI_SETSCREENSAVERRUNNING"
                     : action == SPI_SETSCREENSAVEACTIVE ? "SPI_SETSCREENSAVEACTIVE"
                                                         : "SPI_" + std::to_string(action);
  Record(name + "(" + std::to_string(param) + ")");
}

int RecordingSystem::ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR& format) {
  Record("ChoosePixelFormat");
  const auto* bytes = reinterpret_cast<const unsigned char*>(&format);
  formatBytes.assign(bytes, bytes + sizeof format);
  return pixelFormat < 0 ? SystemCalls::ChoosePixelFormat(dc, format) : pixelFormat;
}

void RecordingSystem::EndProcess(UINT exitCode) {
  // Recorded before the flag is set; the other way round, Record would drop this first EndProcess.
  Record("EndProcess(" + std::to_string(exitCode) + ")");
  ended = true;
}

void RecordingSystem::SetDpiAwareness(DpiAwareness wanted) { awareness = wanted; }

std::vector<ScreenRect> RecordingSystem::Monitors() {
  return monitors ? *monitors : SystemCalls::Monitors();
}

void After(UINT delayMs, std::function<void()> step) {
  // Without a window, SetTimer picks the id itself. RunStep needs a dispatched message, so it
  // cannot fire before the step is stored below.
  const UINT_PTR id = SetTimer(nullptr, 0, delayMs, &RunStep);
  Steps()[id] = std::move(step);
}

void WhenReady(std::function<bool()> ready, std::function<void()> step, int triesLeft) {
  // With triesLeft at 200 there are up to 201 looks, the last one running the step whatever ready
  // says.
  After(50, [ready = std::move(ready), step = std::move(step), triesLeft]() mutable {
    if (ready() || triesLeft <= 0) {
      step();
    } else {
      WhenReady(std::move(ready), std::move(step), triesLeft - 1);
    }
  });
}

void CancelPendingSteps() {
  for (auto& [id, step] : Steps()) KillTimer(nullptr, id);
  Steps().clear();
}

void WithSaver(const Settings& settings, RecordingSystem& system,
               std::function<void(SaverWindow&)> probe) {
  SaverWindow saver(settings, SaverStart{true}, system);
  WhenReady([&] { return saver.Session().Time() >= 2 * settings.RenderSpeed; },
            [&] {
              probe(saver);
              // Posted, so the key is handled after this step returns; the probe may already have
              // closed the window.
              if (saver.Handle()) PostMessageW(saver.Handle(), WM_KEYDOWN, 'A', 0);
            });
  After(15000, [&] { saver.Unload(); });
  ASSERT_TRUE(saver.Open());
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  // The 15 s step may still be pending and refers to the local saver, so it must go before this
  // returns.
  CancelPendingSteps();
  EXPECT_TRUE(system.ended);
}

static BOOL CALLBACK TakeSaverWindow(HWND window, LPARAM found) {
  wchar_t name[32] = {};
  GetClassNameW(window, name, 32);
  if (std::wstring_view(name) != L"Purunimo_S") return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

HWND FindSaverWindow() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), &TakeSaverWindow, reinterpret_cast<LPARAM>(&found));
  return found;
}

void UsePrivateDesktop() {
  // The static makes one desktop per process, and the process id in its name keeps parallel test
  // processes apart.
  static HDESK desktop = [] {
    const std::wstring name = L"purunimo-test-" + std::to_wstring(GetCurrentProcessId());
    return CreateDesktopW(name.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr);
  }();
  // Fails, harmlessly, when the thread already has windows: then it runs on the shared one.
  if (desktop) SetThreadDesktop(desktop);
}

}  // namespace purunimo::testing
