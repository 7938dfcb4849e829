// SPDX-License-Identifier: MIT
// The button's child window under real window messages: the faces it keeps in its
// retained image, focus and capture on a press, the hover poll, Click as WM_COMMAND.
#include <gtest/gtest.h>

#include <vector>

#include "button_canvas.h"
#include "controls/command_window_win32.h"

namespace purunimo {
namespace {

using testing::Canvas;
using testing::Rgb;
using enum ButtonState;

constexpr int kId = 7;
// Three different channels, so a mix-up of red and blue between COLORREF and Canvas::At would
// show.
constexpr COLORREF kHostColour = RGB(12, 34, 56);

// Flat pictures, one colour each, so the retained image tells which face was drawn.
uint32_t ColourOf(ButtonPicture p) { return Rgb(10 + 40 * int(p), 200 - 30 * int(p), 77); }

ButtonPictures FlatPictures() {
  ButtonPictures pictures;
  for (ButtonPicture p :
       {ButtonPicture::Normal, ButtonPicture::HighLight, ButtonPicture::HighLightSelect,
        ButtonPicture::Selected, ButtonPicture::Pressed, ButtonPicture::Disable}) {
    // The picture is one colour throughout, so a single pixel of the face is enough to tell which
    // was used.
    pictures.Set(p, testing::MakePicture([p](int, int) { return ColourOf(p); }));
  }
  return pictures;
}

// Global because HostProc is a plain callback that knows no test object; SetUp empties it for each
// test.
std::vector<WPARAM> commands;

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) commands.push_back(wParam);
  return DefWindowProcW(window, message, wParam, lParam);
}

// Every test gets a new host and button. The host is a borderless popup at the screen's origin, so
// its client coordinates are also screen coordinates, and the button covers x 20 to 84 and y 30 to
// 54.
class ButtonWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW wc{};
    wc.lpfnWndProc = HostProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"ButtonTestHost";
    static HBRUSH hostBrush = CreateSolidBrush(kHostColour);  // lives as long as the class
    wc.hbrBackground = hostBrush;
    // The class stays registered, so this succeeds once per process. Later calls fail because the
    // name exists, and the host is then made from the first registration.
    RegisterClassW(&wc);
    host_ = CreateWindowExW(0, L"ButtonTestHost", L"host", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100,
                            nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(host_);
    SetForegroundWindow(host_);
    commands.clear();
    PropertyBag bag;
    bag.Put("caption", std::string("OK"));
    ASSERT_TRUE(button_.Create(host_, kId, bag, RECT{20, 30, 85, 55}));
  }
  void TearDown() override {
    // Goes before the host, whose destruction would take the child window with it. One test has
    // already destroyed the button by now, so a second Destroy has to do no harm.
    button_.Destroy();
    DestroyWindow(host_);
  }

  // Runs the window procedure before returning. The position is always (10, 10) inside the button,
  // wherever the real cursor is.
  void Send(UINT message, WPARAM wParam = 0) {
    SendMessageW(button_.Handle(), message, wParam, MAKELPARAM(10, 10));
  }
  // Delivers the posted WM_COMMANDs.
  void Pump() {
    // Takes whatever the thread has queued, real timer messages included, and returns once the
    // queue is empty.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  void CursorAt(int x, int y) { SetCursorPos(x, y); }
  // Runs the hover poll at once instead of waiting for the timer. The poll goes by the real
  // cursor, so tests place it with CursorAt first.
  void Tick() { Send(WM_TIMER, 1); }
  // Reads the retained image, not the screen. Pixel (0, 0) is in a corner, which shows the picture
  // and not the gradient.
  uint32_t Face() const { return button_.ImagePixel(0, 0); }
  ButtonState State() const { return button_.Control().Members().ButtonState; }

  HWND host_ = nullptr;
  CommandWindow button_{FlatPictures()};
};

TEST_F(ButtonWindow, LoadsAsTheDialogSitesIt) {
  EXPECT_EQ(button_.Control().GetCaption(), "OK");
  EXPECT_EQ(button_.Control().Members().FirstRun, 1);
  EXPECT_EQ(Face(), ColourOf(ButtonPicture::Normal));
  EXPECT_EQ(button_.CaptionPlace().y, 5);
  EXPECT_EQ(button_.CaptionPlace().width, 65);
  EXPECT_EQ(State(), StateNone);
  button_.Control().Initialize();
  EXPECT_EQ(State(), StateNormal);
}

// State and face are checked apart because they differ during a press: the state is already
// StateHighLightSelect while the face shows Pressed.
TEST_F(ButtonWindow, PressTakesFocusAndReleaseClicks) {
  button_.Control().Initialize();
  Send(WM_MOUSEMOVE);
  EXPECT_EQ(Face(), ColourOf(ButtonPicture::HighLight));
  Send(WM_LBUTTONDOWN, MK_LBUTTON);
  EXPECT_EQ(GetFocus(), button_.Handle());
  EXPECT_EQ(GetCapture(), button_.Handle());
  EXPECT_EQ(State(), StateHighLightSelect);
  EXPECT_EQ(Face(), ColourOf(ButtonPicture::Pressed));
  Send(WM_LBUTTONUP);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(Face(), ColourOf(ButtonPicture::HighLightSelect));
  EXPECT_TRUE(commands.empty());  // posted, not sent
  Pump();
  EXPECT_EQ(commands, std::vector<WPARAM>{MAKEWPARAM(kId, BN_CLICKED)});
}

TEST_F(ButtonWindow, DraggingOffBeforeATickCancelsThePress) {
  button_.Control().Initialize();
  Send(WM_MOUSEMOVE);
  Send(WM_LBUTTONDOWN, MK_LBUTTON);
  CursorAt(150, 90);  // over the host, outside the button
  Tick();
  EXPECT_EQ(State(), StateSelected);
  EXPECT_EQ(Face(), ColourOf(ButtonPicture::Selected));
  // The message says (10, 10), inside the button, but the tick has cancelled the press, so the
  // release below must not click.
  Send(WM_MOUSEMOVE, MK_LBUTTON);  // back in while held: no highlight
  EXPECT_EQ(State(), StateSelected);
  Send(WM_LBUTTONUP);
  Pump();
  EXPECT_TRUE(commands.empty());
}

TEST_F(ButtonWindow, HoverPollCountsTheCaptionAsTheButton) {
  button_.Control().Initialize();
  Send(WM_MOUSEMOVE);
  // Screen point (52, 40) is (32, 10) in the button. The caption starts at row 5 and is 65 wide,
  // so a poll that left it out would drop the highlight here.
  CursorAt(20 + 32, 30 + 10);  // over the caption, in the middle of the face
  Tick();
  EXPECT_EQ(State(), StateHighLight);
  CursorAt(5, 5);
  Tick();
  EXPECT_EQ(State(), StateNormal);
  EXPECT_EQ(Face(), ColourOf(ButtonPicture::Normal));
}

TEST_F(ButtonWindow, RightButtonClicksWithoutTakingFocus) {
  button_.Control().Initialize();
  Send(WM_MOUSEMOVE);
  Send(WM_RBUTTONDOWN, MK_RBUTTON);
  EXPECT_NE(GetFocus(), button_.Handle());
  EXPECT_EQ(Face(), ColourOf(ButtonPicture::HighLight));
  Send(WM_RBUTTONUP);
  // No middle press came before: the release alone counts as a click and makes the second command.
  Send(WM_MBUTTONUP);
  Pump();
  EXPECT_EQ(commands.size(), 2u);
}

TEST_F(ButtonWindow, DisabledButtonShowsDisableWithAGreyCaptionAndIgnoresTheMouse) {
  button_.Control().Initialize();
  button_.Control().SetEnabled(kFalse16);
  EXPECT_EQ(Face(), ColourOf(ButtonPicture::Disable));
  Send(WM_MOUSEMOVE);
  Send(WM_LBUTTONDOWN, MK_LBUTTON);
  Send(WM_LBUTTONUP);
  Tick();
  Pump();
  EXPECT_EQ(Face(), ColourOf(ButtonPicture::Disable));
  EXPECT_TRUE(commands.empty());

  Canvas shown(65, 25);
  button_.PaintTo(shown.Dc());
  const COLORREF greyText = GetSysColor(COLOR_GRAYTEXT);
  // Rebuilt channel by channel, since GetSysColor returns red in the low byte and Canvas::At in
  // the high one.
  const uint32_t grey = Rgb(GetRValue(greyText), GetGValue(greyText), GetBValue(greyText));
  int dark = 0, greyPixels = 0;
  // Rows 5 to 18 hold the 13 rows of the caption and the light copy one row lower.
  for (int y = 5; y < 19; ++y) {
    for (int x = 0; x < 65; ++x) {
      const uint32_t c = shown.At(x, y);
      // Adds 1 for each pixel dark in all channels. The flat pictures have blue 77, so their
      // border never counts.
      dark += testing::Red(c) < 40 && testing::Green(c) < 40 && testing::Blue(c) < 40;
      greyPixels += c == grey;
    }
  }
  EXPECT_EQ(dark, 0);
  EXPECT_GT(greyPixels, 0);

  button_.Control().SetEnabled(kTrue16);
  EXPECT_EQ(Face(), ColourOf(ButtonPicture::Normal));
}

TEST_F(ButtonWindow, TransparentButtonShowsTheHostAroundItsCaption) {
  button_.Control().SetVisible(0);
  // Starts out black, so finding the host's colour in the corners proves that PaintTo put it
  // there.
  Canvas shown(65, 25);
  button_.PaintTo(shown.Dc());
  EXPECT_EQ(shown.At(0, 0), Rgb(12, 34, 56));
  EXPECT_EQ(shown.At(64, 24), Rgb(12, 34, 56));
  button_.Control().SetVisible(1);
  button_.PaintTo(shown.Dc());
  EXPECT_EQ(shown.At(0, 0), ColourOf(ButtonPicture::Normal));
}

TEST_F(ButtonWindow, DestroyingTheButtonTakesItsWindowAndTimer) {
  button_.Control().Initialize();
  // Kept in a local, as the button's own handle is null after Destroy.
  HWND window = button_.Handle();
  button_.Destroy();
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(button_.Handle(), nullptr);
  // Delivers what is still queued, to show that nothing left over troubles the destroyed button.
  Pump();
}

}  // namespace
}  // namespace purunimo
