// SPDX-License-Identifier: MIT
// The saver's platform-state calls and their order, from Main to the end of the process,
// for each way a saver run starts and ends; and the saver window as the platform sees it.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "saver_recording.h"
#include "startup/main_win32.h"

namespace purunimo::testing {
namespace {

class SaverEnd : public OwnDesktopTest {};

using Calls = std::vector<std::string>;

struct SaverRun {
  RecordingSystem system;
  bool sawWindow = false;
};

// Starts Main for `commandLine`; once the saver window is up, `end` is sent to it. A
// watchdog closes it should it not react, so a fault fails the test instead of hanging it.
void RunSaver(SaverRun& run, const wchar_t* commandLine, std::function<void(HWND)> end) {
  WhenReady(
      [] {
        HWND saver = FindSaverWindow();
        return saver && IsWindowVisible(saver);
      },
      [&run, end] {
        HWND saver = FindSaverWindow();
        run.sawWindow = saver != nullptr;
        if (saver) end(saver);
      });
  After(15000, [] {
    if (HWND saver = FindSaverWindow()) DestroyWindow(saver);
  });
  Main(commandLine, run.system);
  CancelPendingSteps();
  EXPECT_EQ(FindSaverWindow(), nullptr);
  EXPECT_EQ(run.system.callsAfterEnd, 0);
  MSG leftover;
  EXPECT_FALSE(PeekMessageW(&leftover, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

const Calls kAnnouncedEnd = {
    "ShowCursor(0)",     "SPI_SETSCREENSAVERRUNNING(4294967295)",
    "ChoosePixelFormat", "SPI_SETSCREENSAVERRUNNING(0)",
    "ShowCursor(1)",     "SPI_SETSCREENSAVEACTIVE(1)",
    "EndProcess(0)",
};
const Calls kQuietEnd = {"ChoosePixelFormat", "SPI_SETSCREENSAVEACTIVE(1)", "EndProcess(0)"};

TEST_F(SaverEnd, EveryEndRestoresInOrder) {
  struct Case {
    const char* name;
    const wchar_t* commandLine;
    std::function<void(HWND)> end;
    Calls expected;
  };
  auto post = [](UINT message, WPARAM wParam) {
    return [message, wParam](HWND w) { PostMessageW(w, message, wParam, 0); };
  };
  const Case cases[] = {
      {"key /s", L"purunimo.scr /s", post(WM_KEYDOWN, 'A'), kAnnouncedEnd},
      {"key /S", L"purunimo.scr /S", post(WM_KEYDOWN, VK_SHIFT), kAnnouncedEnd},
      {"alt", L"purunimo.scr /s", post(WM_SYSKEYDOWN, VK_MENU), kAnnouncedEnd},
      {"f10", L"purunimo.scr /s", post(WM_SYSKEYDOWN, VK_F10), kAnnouncedEnd},
      {"left button", L"purunimo.scr /s", post(WM_LBUTTONDOWN, MK_LBUTTON), kAnnouncedEnd},
      {"x button", L"purunimo.scr /s", post(WM_XBUTTONDOWN, MAKEWPARAM(0, XBUTTON2)),
       kAnnouncedEnd},
      {"close from outside", L"purunimo.scr /s", post(WM_CLOSE, 0), kAnnouncedEnd},
      {"end of session", L"purunimo.scr /s", post(WM_ENDSESSION, TRUE), kAnnouncedEnd},
      {"destroyed", L"purunimo.scr /s", [](HWND w) { DestroyWindow(w); }, kAnnouncedEnd},
      {"key, empty arguments", L"purunimo.scr", post(WM_KEYDOWN, VK_SPACE), kQuietEnd},
      {"middle button, empty arguments", L"\"C:\\x y\\purunimo.scr\"  ",
       post(WM_MBUTTONDOWN, MK_MBUTTON), kQuietEnd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaverRun run;
    RunSaver(run, c.commandLine, c.end);
    EXPECT_TRUE(run.sawWindow);
    // An end from outside (destroyed) unwinds through the message loop, which ends the
    // process as well; every other end ends it from inside the handler.
    EXPECT_EQ(run.system.calls, c.expected);
    EXPECT_EQ(run.system.awareness, DpiAwareness::kPerMonitor);
  }
}

TEST_F(SaverEnd, MouseMovementDoesNotEnd) {
  SaverRun run;
  bool aliveAfterMove = false;
  RunSaver(run, L"purunimo.scr /s", [&](HWND w) {
    PostMessageW(w, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    PostMessageW(w, WM_KEYUP, 'A', 0);
    After(200, [&, w] {
      aliveAfterMove = IsWindow(w);
      PostMessageW(w, WM_KEYDOWN, 'A', 0);
    });
  });
  EXPECT_TRUE(aliveAfterMove);
  EXPECT_EQ(run.system.calls, kAnnouncedEnd);
}

TEST_F(SaverEnd, NoPixelFormatUndoesTheAnnouncement) {
  struct Case {
    const wchar_t* commandLine;
    Calls expected;
  };
  const Case cases[] = {{L"purunimo.scr /s", kAnnouncedEnd}, {L"purunimo.scr", kQuietEnd}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.commandLine);
    SaverRun run;
    run.system.pixelFormat = 0;
    RunSaver(run, c.commandLine, [](HWND w) { PostMessageW(w, WM_KEYDOWN, 'A', 0); });
    EXPECT_FALSE(run.sawWindow);  // it ended before it was shown
    EXPECT_EQ(run.system.calls, c.expected);
  }
}

TEST_F(SaverEnd, WithoutARenderingContextAKeyStillEnds) {
  // A format number the device does not know: SetPixelFormat and wglCreateContext fail.
  SaverRun run;
  run.system.pixelFormat = 9999;
  bool visible = false;
  RunSaver(run, L"purunimo.scr /s", [&](HWND w) {
    visible = IsWindowVisible(w);
    PostMessageW(w, WM_KEYDOWN, 'A', 0);
  });
  EXPECT_TRUE(visible);
  EXPECT_EQ(run.system.calls, kAnnouncedEnd);
}

TEST_F(SaverEnd, PixelFormatDescriptorBytes) {
  SaverRun run;
  RunSaver(run, L"purunimo.scr", [](HWND w) { PostMessageW(w, WM_KEYDOWN, 'A', 0); });
  // nSize 40, nVersion 1, dwFlags 0x65, RGBA, 24 colour bits, 16 depth bits, main plane.
  std::vector<unsigned char> expected(40, 0);
  expected[0] = 40;
  expected[2] = 1;
  expected[4] = 0x65;
  expected[8] = PFD_TYPE_RGBA;
  expected[9] = 24;
  expected[23] = 16;
  expected[26] = PFD_MAIN_PLANE;
  EXPECT_EQ(run.system.formatBytes, expected);
}

TEST_F(SaverEnd, SaverWindowAsThePlatformSeesIt) {
  SaverRun run;
  wchar_t caption[64] = {};
  LONG_PTR style = 0, exStyle = 0;
  ULONG_PTR classStyle = 0;
  RECT rect{};
  HWND active = nullptr;
  RunSaver(run, L"purunimo.scr /s", [&](HWND w) {
    GetWindowTextW(w, caption, 64);
    style = GetWindowLongPtrW(w, GWL_STYLE);
    exStyle = GetWindowLongPtrW(w, GWL_EXSTYLE);
    classStyle = GetClassLongPtrW(w, GCL_STYLE);
    GetWindowRect(w, &rect);
    active = GetActiveWindow();
    PostMessageW(w, WM_KEYDOWN, 'A', 0);
  });
  EXPECT_STREQ(caption, L"Purunimo_Main");
  EXPECT_EQ(style & (WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_CHILD), WS_POPUP);
  EXPECT_TRUE(style & WS_VISIBLE);
  EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
  EXPECT_TRUE(exStyle & WS_EX_TOOLWINDOW);
  EXPECT_TRUE(classStyle & CS_OWNDC);
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(rect.bottom, GetSystemMetrics(SM_CYSCREEN));
  EXPECT_NE(active, nullptr);
}

}  // namespace
}  // namespace purunimo::testing
