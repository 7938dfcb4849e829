// SPDX-License-Identifier: MIT
// Test helper: a window owned by a process other than the saver, to host its preview
// or to stand in for an open settings dialog. Prints the window's handle, then obeys
// "destroy" (the window goes, the process stays) and "exit" (the process ends with it open).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr UINT kDestroyRequest = WM_APP + 1;

LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kDestroyRequest) {
    DestroyWindow(hwnd);
    std::printf("destroyed\n");
    std::fflush(stdout);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Commands arrive on stdin; the window belongs to the main thread, so destroying it is
// posted there, while "exit" ends the process from here with the window still open.
DWORD WINAPI ReadCommands(void* param) {
  HWND hwnd = static_cast<HWND>(param);
  char line[64];
  while (std::fgets(line, sizeof line, stdin) != nullptr) {
    if (std::strncmp(line, "destroy", 7) == 0) {
      PostMessageW(hwnd, kDestroyRequest, 0, 0);
    } else if (std::strncmp(line, "exit", 4) == 0) {
      ExitProcess(0);
    }
  }
  ExitProcess(0);  // the test went away: never outlive it
}

}  // namespace

int main(int argc, char** argv) {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  bool settingsTitle = argc > 1 && std::strcmp(argv[1], "--settings-title") == 0;
  int first = settingsTitle ? 2 : 1;
  if (argc < first + 2) {
    std::fprintf(stderr, "usage: e2e_host [--settings-title] WIDTH HEIGHT\n");
    return 2;
  }
  int width = std::atoi(argv[first]);
  int height = std::atoi(argv[first + 1]);

  WNDCLASSW wc{};
  wc.lpfnWndProc = HostProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  wc.lpszClassName = L"PurunimoE2EHost";
  RegisterClassW(&wc);
  // A popup has no frame, so its outer size is its client size.
  const wchar_t* title = settingsTitle ? L"ぷるにもの設定" : L"e2e preview host";
  HWND hwnd = CreateWindowExW(0, wc.lpszClassName, title, WS_POPUP | WS_VISIBLE, 100, 100, width,
                              height, nullptr, nullptr, wc.hInstance, nullptr);
  if (hwnd == nullptr) {
    std::fprintf(stderr, "CreateWindowExW failed: %lu\n", GetLastError());
    return 1;
  }
  std::printf("%lu\n", static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(hwnd)));
  std::fflush(stdout);
  CloseHandle(CreateThread(nullptr, 0, ReadCommands, hwnd, 0, nullptr));

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
