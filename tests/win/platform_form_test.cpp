// SPDX-License-Identifier: MIT
// The windowing layer the saver and preview are written on: which messages become which
// events, the per-window state's lifetime, and exceptions stopped at the window procedure.
#include <gtest/gtest.h>
#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/win32/form.h"
#include "saver_recording.h"

namespace purunimo::testing {
namespace {

class SaverToolkit : public OwnDesktopTest {};

// Writes each handler call down as text, in order of arrival, so a test can compare a whole
// sequence at once. The list belongs to the form, not the window, so it can still be read after
// the window is gone.
class EventForm : public Form {
 public:
  std::vector<std::string> events;
  bool throwOnKey = false;

 protected:
  void OnLoad() override { events.push_back("Load"); }
  void OnKeyDown(UINT key, int) override {
    events.push_back("KeyDown " + std::to_string(key));
    // Thrown after the entry is recorded, so a failing key still shows in events.
    if (throwOnKey) throw std::runtime_error("handler failed");
  }
  void OnMouseDown(int button, int, int x, int y) override {
    events.push_back("MouseDown " + std::to_string(button) + " at " + std::to_string(x) + "," +
                     std::to_string(y));
  }
  void OnUnload() override { events.push_back("Unload"); }
  void OnGone() override { events.push_back("Gone"); }
};

FormDesign TestDesign() {
  FormDesign design;
  design.className = L"PurunimoToolkitTest";
  design.caption = "ぷるにも toolkit";
  return design;
}

TEST_F(SaverToolkit, MessagesBecomeEvents) {
  EventForm form;
  ASSERT_TRUE(form.Load(TestDesign()));
  HWND w = form.Handle();
  wchar_t caption[32] = {};
  GetWindowTextW(w, caption, 32);
  EXPECT_STREQ(caption, L"ぷるにも toolkit");  // UTF-8 in the source, UTF-16 at the window

  SendMessageW(w, WM_KEYDOWN, 'A', 0);
  // System key messages must reach the same handler as plain ones: VK_MENU is 18 and VK_F10 is 121
  // in the expected list.
  SendMessageW(w, WM_SYSKEYDOWN, VK_MENU, 0);
  SendMessageW(w, WM_SYSKEYDOWN, VK_F10, 0);
  SendMessageW(w, WM_KEYUP, 'A', 0);    // no event
  SendMessageW(w, WM_MOUSEMOVE, 0, 0);  // no event
  SendMessageW(w, WM_LBUTTONDOWN, 0, MAKELPARAM(3, 4));
  SendMessageW(w, WM_RBUTTONDOWN, 0, MAKELPARAM(5, 6));
  SendMessageW(w, WM_MBUTTONDOWN, 0, MAKELPARAM(7, 8));
  // The high word of wParam tells which X button it was; the form reports XBUTTON1 as 8 and
  // XBUTTON2 as 16.
  SendMessageW(w, WM_XBUTTONDOWN, MAKEWPARAM(0, XBUTTON1), MAKELPARAM(1, 2));
  // Packed as the 16-bit words 0xFFFF and 0xFFFE, which must be sign-extended; read as unsigned
  // they would give 65535,65534.
  SendMessageW(w, WM_XBUTTONDOWN, MAKEWPARAM(0, XBUTTON2), MAKELPARAM(-1, -2));
  SendMessageW(w, WM_LBUTTONUP, 0, 0);  // no event
  form.Unload();
  EXPECT_EQ(form.Handle(), nullptr);
  EXPECT_FALSE(IsWindow(w));
  const std::vector<std::string> expected = {
      "Load",
      "KeyDown 65",
      "KeyDown 18",
      "KeyDown 121",
      "MouseDown 1 at 3,4",
      "MouseDown 2 at 5,6",
      "MouseDown 4 at 7,8",
      "MouseDown 8 at 1,2",
      "MouseDown 16 at -1,-2",
      "Unload",
      "Gone",
  };
  // Comparing the whole list also proves that the messages marked "no event" added nothing, and
  // that Unload comes before Gone.
  EXPECT_EQ(form.events, expected);
}

TEST_F(SaverToolkit, ExceptionStopsAtTheWindowProcedure) {
  EventForm form;
  ASSERT_TRUE(form.Load(TestDesign()));
  form.throwOnKey = true;
  SendMessageW(form.Handle(), WM_KEYDOWN, 'B', 0);  // must not unwind into the platform
  EXPECT_TRUE(IsWindow(form.Handle()));
  form.throwOnKey = false;
  // A second key shows that the window still delivers events after the failure; otherwise the last
  // entry would stay "KeyDown 66".
  SendMessageW(form.Handle(), WM_KEYDOWN, 'C', 0);
  EXPECT_EQ(form.events.back(), "KeyDown 67");
}

TEST_F(SaverToolkit, FormGoneBeforeItsWindowLeavesNoDanglingWindow) {
  HWND w = nullptr;
  {
    // Unload is deliberately not called: leaving the block must destroy the window too.
    EventForm form;
    ASSERT_TRUE(form.Load(TestDesign()));
    w = form.Handle();
  }
  EXPECT_FALSE(IsWindow(w));
}

}  // namespace
}  // namespace purunimo::testing
