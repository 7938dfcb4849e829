// Recording SystemCalls and thread-timer steps for the start-up and saver tests.
#include "saver_recording.h"

#include <map>
#include <utility>

namespace purunimo::testing {
namespace {

std::map<UINT_PTR, std::function<void()>>& Steps() {
  static std::map<UINT_PTR, std::function<void()>> steps;
  return steps;
}

void CALLBACK RunStep(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  auto it = Steps().find(id);
  if (it == Steps().end()) return;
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
  Record("EndProcess(" + std::to_string(exitCode) + ")");
  ended = true;
}

void After(UINT delayMs, std::function<void()> step) {
  const UINT_PTR id = SetTimer(nullptr, 0, delayMs, &RunStep);
  Steps()[id] = std::move(step);
}

void CancelPendingSteps() {
  for (auto& [id, step] : Steps()) KillTimer(nullptr, id);
  Steps().clear();
}

HWND FindSaverWindow() { return FindWindowW(L"Purunimo_S", nullptr); }

}  // namespace purunimo::testing
