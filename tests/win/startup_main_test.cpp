// SPDX-License-Identifier: MIT
// Start-up paths that open no saver: a second instance, unknown arguments, preview
// handles that name no window, and the preview window inside a host window.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/gdi.h"
#include "platform/win32/text.h"
#include "saver_recording.h"
#include "startup/main_win32.h"
#include "startup/preview_window_win32.h"

namespace purunimo::testing {
namespace {

class StartupMain : public OwnDesktopTest {};
class StartupPreview : public OwnDesktopTest {};

using Calls = std::vector<std::string>;

LRESULT CALLBACK HostProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  return DefWindowProcW(w, m, wp, lp);
}

// A plain top-level window standing in for the display settings' preview box or for the
// window of another instance.
HWND MakeHost(const std::wstring& caption, int width = 152, int height = 112) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = &HostProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"PurunimoTestHost";
  RegisterClassW(&wc);  // fails harmlessly when already registered
  return CreateWindowExW(0, L"PurunimoTestHost", caption.c_str(), WS_POPUP | WS_VISIBLE, 50, 60,
                         width, height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

// Opens the preview in its box; a failure says which window could not be made, and why.
::testing::AssertionResult OpenIn(PreviewWindow& preview, HWND host,
                                  HINSTANCE pictures = GetModuleHandleW(nullptr)) {
  if (!host) {
    return ::testing::AssertionFailure() << "no host window, error " << GetLastError();
  }
  SetLastError(0);
  if (!preview.Open(host, pictures)) {
    return ::testing::AssertionFailure() << "the preview did not open, error " << GetLastError();
  }
  return ::testing::AssertionSuccess();
}

void DrainQuit() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
}

TEST_F(StartupMain, EndsAtOnceWithoutAWindow) {
  struct Case {
    const wchar_t* commandLine;
    const char* otherInstance;  // caption of a window already open, or nullptr
    // What Main asked of the DPI awareness before it ended; nothing: it was never asked.
    std::optional<DpiAwareness> awareness;
  };
  constexpr auto kUnchanged = DpiAwareness::kUnchanged;
  constexpr auto kPerMonitor = DpiAwareness::kPerMonitor;
  const Case cases[] = {
      {L"purunimo.scr /a 1234", nullptr, kUnchanged},
      {L"purunimo.scr x", nullptr, kUnchanged},
      {L"purunimo.scr /p", nullptr, kPerMonitor},
      {L"purunimo.scr /p 0", nullptr, kPerMonitor},
      {L"purunimo.scr /p garbage", nullptr, kPerMonitor},
      {L"purunimo.scr /p 4294967296", nullptr, kPerMonitor},
      {L"purunimo.scr /p 1", nullptr, kPerMonitor},  // a handle that names no window
      {L"purunimo.scr /s", "Purunimo_Main", std::nullopt},
      {L"purunimo.scr /s", "ぷるにもの設定", std::nullopt},
      {L"purunimo.scr", "ぷるにもの設定", std::nullopt},
      {L"purunimo.scr /p 1234", "Purunimo_Main", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.commandLine << " beside " << (c.otherInstance ? c.otherInstance : "nothing"));
    HWND other = c.otherInstance ? MakeHost(Widen(c.otherInstance)) : nullptr;
    RecordingSystem system;
    Main(c.commandLine, system);
    EXPECT_EQ(system.calls, Calls{"EndProcess(0)"});
    EXPECT_EQ(system.callsAfterEnd, 0);
    EXPECT_EQ(system.awareness, c.awareness);
    EXPECT_EQ(FindWindowW(kPreviewClassName, nullptr), nullptr);
    EXPECT_EQ(FindSaverWindow(), nullptr);
    if (other) DestroyWindow(other);
    DrainQuit();
  }
}

// Another start that has claimed the instance but shows no window yet: every start ends
// at once, as beside an open window, and a second claim in this process is refused too.
TEST_F(StartupMain, EndsAtOnceWhileAnotherStartHoldsTheInstance) {
  const HANDLE other = CreateMutexW(nullptr, FALSE, kInstanceMutexName);
  ASSERT_NE(other, nullptr);
  for (const wchar_t* commandLine :
       {L"purunimo.scr /s", L"purunimo.scr", L"purunimo.scr /c", L"purunimo.scr /p 1234"}) {
    SCOPED_TRACE(::testing::Message() << commandLine);
    RecordingSystem system;
    Main(commandLine, system);
    EXPECT_EQ(system.calls, Calls{"EndProcess(0)"});
    EXPECT_EQ(system.awareness, std::nullopt);
    EXPECT_EQ(FindSaverWindow(), nullptr);
    DrainQuit();
  }
  CloseHandle(other);
}

TEST_F(StartupPreview, LivesInsideItsHostAndEndsWithIt) {
  HWND host = MakeHost(L"preview box", 200, 150);
  ASSERT_NE(host, nullptr);
  {
    PreviewWindow preview;
    ASSERT_TRUE(OpenIn(preview, host));
    HWND w = preview.Handle();
    EXPECT_EQ(GetParent(w), host);
    EXPECT_TRUE(IsChild(host, w));
    const LONG style = GetWindowLongW(w, GWL_STYLE);
    EXPECT_TRUE(style & WS_CHILD);
    EXPECT_FALSE(style & WS_POPUP);
    EXPECT_TRUE(style & WS_VISIBLE);
    wchar_t caption[32] = {};
    GetWindowTextW(w, caption, 32);
    EXPECT_STREQ(caption, L"Preview Window");
    RECT r{};
    GetWindowRect(w, &r);
    POINT origin{0, 0};
    ClientToScreen(host, &origin);
    EXPECT_EQ(r.left, origin.x);
    EXPECT_EQ(r.top, origin.y);
    EXPECT_EQ(r.right - r.left, 200);
    EXPECT_EQ(r.bottom - r.top, 150);

    DestroyWindow(host);
    EXPECT_EQ(preview.Handle(), nullptr);
    MSG msg;
    EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  }
  DrainQuit();
}

// The pictures are linked into the program, not into this test: take them from the .scr
// built beside it.
std::filesystem::path BuiltProgram() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return std::filesystem::path(path).parent_path().parent_path() / L"src" / L"purunimo.scr";
}

TEST_F(StartupPreview, PaintsThePictureOverBlue) {
  HMODULE program = LoadLibraryExW(BuiltProgram().c_str(), nullptr,
                                   LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(program, nullptr) << BuiltProgram();
  HWND host = MakeHost(L"preview box", 200, 150);
  PreviewWindow preview;
  ASSERT_TRUE(OpenIn(preview, host, program));
  void* bits = nullptr;
  Bitmap canvas(CreateTopDownDib(200, 150, &bits));
  ASSERT_TRUE(canvas);
  MemoryDC dc(nullptr);
  {
    SelectScope select(dc.Get(), canvas.Get());
    preview.PaintFace(dc.Get(), RECT{0, 0, 200, 150});
    GdiFlush();
  }
  auto pixel = [&](int x, int y) {
    return static_cast<const uint32_t*>(bits)[y * 200 + x] & 0xFFFFFF;
  };
  constexpr uint32_t kBlue = 0x0000FF;  // 0x00RRGGBB in a 32-bit DIB
  EXPECT_EQ(pixel(199, 149), kBlue);    // beyond the 152x112 picture
  EXPECT_EQ(pixel(160, 10), kBlue);
  EXPECT_EQ(pixel(0, 0), kBlue);    // the picture's own background is pure blue
  EXPECT_NE(pixel(76, 56), kBlue);  // the lumps in its middle
  DestroyWindow(host);
  DrainQuit();
}

TEST_F(StartupPreview, NoticesAHostThatWentAwayUnannounced) {
  // The host's process may end without its child hearing of it; the timer notices.
  HWND host = MakeHost(L"preview box");
  PreviewWindow preview;
  ASSERT_TRUE(OpenIn(preview, host));
  // Detach first so that destroying the host does not take the preview with it.
  SetParent(preview.Handle(), nullptr);
  DestroyWindow(host);
  ASSERT_NE(preview.Handle(), nullptr);
  const DWORD start = GetTickCount();
  MSG msg;
  bool quit = false;
  while (!quit && GetTickCount() - start < 5000) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) quit = true;
      DispatchMessageW(&msg);
    }
    Sleep(10);
  }
  EXPECT_TRUE(quit);
  EXPECT_EQ(preview.Handle(), nullptr);
}

TEST_F(StartupPreview, FollowsItsBoxWhenTheBoxChangesSize) {
  HWND host = MakeHost(L"preview box", 200, 150);
  {
    PreviewWindow preview;
    ASSERT_TRUE(OpenIn(preview, host));
    SetWindowPos(host, nullptr, 0, 0, 152, 112, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT r{};
    const DWORD start = GetTickCount();
    MSG msg;
    do {
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
      Sleep(10);
      GetClientRect(preview.Handle(), &r);
    } while ((r.right != 152 || r.bottom != 112) && GetTickCount() - start < 3000);
    EXPECT_EQ(r.right, 152);
    EXPECT_EQ(r.bottom, 112);
    DestroyWindow(host);
  }
  DrainQuit();
}

TEST_F(StartupPreview, RunsFromMainUntilTheHostCloses) {
  HWND host = MakeHost(L"preview box");
  RecordingSystem system;
  HWND seenParent = nullptr;
  After(200, [&] {
    HWND preview = FindWindowExW(host, nullptr, kPreviewClassName, nullptr);
    seenParent = preview ? GetParent(preview) : nullptr;
    DestroyWindow(host);
  });
  After(10000, [] { PostQuitMessage(1); });  // watchdog
  const std::wstring commandLine =
      L"purunimo.scr /p " + std::to_wstring(uint32_t(reinterpret_cast<uintptr_t>(host)));
  Main(commandLine, system);
  CancelPendingSteps();
  EXPECT_EQ(seenParent, host);
  EXPECT_EQ(system.calls, Calls{"EndProcess(0)"});
  EXPECT_EQ(system.awareness, DpiAwareness::kPerMonitor);
  DrainQuit();
}

}  // namespace
}  // namespace purunimo::testing
