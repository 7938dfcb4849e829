// SPDX-License-Identifier: MIT
// The settings dialog as a real window under Wine: its frame and place, the zoom calls
// recorded through the platform seam, the backdrop and panel read back from the
// persistent surfaces, the labels' font, the keyboard, and OK, Cancel and the close box
// with the settings file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "button_canvas.h"
#include "dialog/dialog_platform_win32.h"
#include "dialog/dialog_window_win32.h"
#include "dialog/prepare_buttons_win32.h"
#include "dialog_model/backdrop.h"
#include "dialog_model/dialog_placement.h"
#include "platform/win32/text.h"
#include "settings/setting_facts.h"
#include "settings/settings_keys.h"

namespace purunimo {
namespace {

using enum ControlId;
using testing::Rgb;

// The two mark pictures are plain fills of different colours, so one pixel read inside a mark
// tells which of the two was painted there.
constexpr uint32_t kMarkOffColour = 0xC80A0A;
constexpr uint32_t kMarkOnColour = 0x0AC80A;

// Gives every pixel of the 563 by 21 strip a colour of its own: x is split into x % 256 and x /
// 256, and y * 10 stays at or below 200. At (260, 18) the parts are 4, 180 and 101, so a tile
// shifted by one row or column shows up.
uint32_t StripColour(int x, int y) { return Rgb(x % 256, y * 10, 100 + x / 256); }

// Builds a new set for each dialog that Open() creates, since the pictures are handed over to it.
DialogPictures TestPictures() {
  DialogPictures pictures;
  pictures.markOff = testing::MakeDib(12, 12, [](int, int) { return kMarkOffColour; });
  pictures.markOn = testing::MakeDib(12, 12, [](int, int) { return kMarkOnColour; });
  pictures.strip = testing::MakeDib(563, 21, StripColour);
  pictures.hand = LoadCursorW(nullptr, IDC_CROSS);  // told apart from the arrow and hourglass
  return pictures;
}

// One recorded zoom. The rectangles are copies, so they can be compared after the window is gone.
struct Animation {
  HWND window;
  int kind;
  RECT from, to;
};

// One recorded message box, with the arguments as the dialog passed them.
struct Message {
  HWND owner;
  std::wstring text, caption;
  UINT type;
};

// Records what the dialog asks of the platform instead of showing it.
class RecordingPlatform : public DialogPlatform {
 public:
  // Reports success without drawing, so the dialog goes on as if the zoom had run.
  BOOL AnimateRects(HWND window, int kind, const RECT& from, const RECT& to) override {
    animations.push_back({window, kind, from, to});
    return TRUE;
  }
  // Answers at once as if OK had been clicked. A real box would block the test until somebody
  // closed it.
  int ShowMessage(HWND owner, const std::wstring& text, const std::wstring& caption,
                  UINT type) override {
    messages.push_back({owner, text, caption, type});
    return IDOK;
  }
  void OpenDocument(HWND, const std::wstring& file) override {
    opened.push_back(file);
    // The cursor is read during the call, because the hourglass is expected while the document
    // opens and may be gone by the time the test looks.
    cursorWhileOpening = GetCursor();
  }
  // Fills in the position even when it reports failure, so a dialog that used the point without
  // checking the result would be noticed.
  bool CursorPosition(POINT& where) override {
    where = cursor;
    return cursorReadable;
  }

  std::vector<Animation> animations;
  std::vector<Message> messages;
  std::vector<std::wstring> opened;
  HCURSOR cursorWhileOpening = nullptr;
  POINT cursor{40, 50};
  bool cursorReadable = true;
};

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Binary mode keeps the CR LF pairs as they are in the file. A file that cannot be opened reads as
// an empty string.
std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives each test its own folder and settings. The dialog works on settings_ and platform_
// themselves, so tests read its effects there, and both must outlive it; dialog_ is declared last
// and is therefore destroyed first. Values a test wants at loading must be set before Open().
class DialogWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // Process id and test name together keep runs side by side out of each other's folder. file_
    // is not created here, so a test can tell from its existence whether the dialog has saved.
    folder_ = std::filesystem::path(temp) /
              ("purunimo_dialog_" + std::to_string(GetCurrentProcessId()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Removes what an earlier run with the same process id may have left behind.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    file_ = SettingsFile(folder_);
    settings_ = kDefaultSettings;
  }
  // The dialog goes first, while its folder still exists. The read-only attribute one test sets is
  // taken off because Windows refuses to delete such a file, and the error code overload keeps a
  // failed removal from throwing.
  void TearDown() override {
    dialog_.reset();
    if (std::filesystem::exists(file_)) SetFileAttributesW(file_.c_str(), FILE_ATTRIBUTE_NORMAL);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // Replaces the dialog of an earlier call, so a test can open several in turn. The old one is
  // destroyed by the assignment, before the new one's window opens; references to it are dangling
  // from then on.
  SettingsDialog& Open(Language language = Language::kJapanese) {
    dialog_ = std::make_unique<SettingsDialog>(settings_, file_, FileProfileBackend(),
                                               TestPictures(), language, platform_);
    // EXPECT and not ASSERT, because a fatal assertion can be used only in a function that returns
    // void.
    EXPECT_TRUE(dialog_->Open());
    Pump();
    return *dialog_;
  }
  // Delivers what is queued for this thread's windows, painting included, and returns when the
  // queue is empty instead of waiting for more.
  void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  // A button's Click as the button delivers it: posted to its parent, the backdrop.
  DialogEnd Press(CommandWindow& button) {
    // The click has to be queued before RunModal starts: that call returns when the dialog has
    // ended, so nothing after it could press the button.
    PostMessageW(GetParent(button.Handle()), WM_COMMAND,
                 MAKEWPARAM(GetDlgCtrlID(button.Handle()), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button.Handle()));
    return dialog_->RunModal();
  }
  // Presses 2 pixels inside the control's top left corner. Marks and labels have no window, so the
  // message goes to the panel with the control's place in the panel's client coordinates; a
  // control on the backdrop cannot be reached this way.
  void MouseDownOn(ControlId id, UINT message = WM_LBUTTONDOWN) {
    const RECT r = dialog_->Bounds(id);
    SendMessageW(dialog_->Panel().Handle(), message, 0, MAKELPARAM(r.left + 2, r.top + 2));
  }
  // Sends what a scroll bar control sends its parent: the code in the low word and the bar's
  // window in lParam, which tells the bars apart. The position in the high word matters for the
  // thumb codes alone and stays 0.
  void ScrollBar(Bar bar, int code) {
    SendMessageW(dialog_->Panel().Handle(), WM_HSCROLL, MAKEWPARAM(code, 0),
                 reinterpret_cast<LPARAM>(dialog_->BarWindow(bar)));
  }
  // The whole window with its frame, in screen coordinates.
  RECT WindowRect() const {
    RECT r{};
    GetWindowRect(dialog_->Handle(), &r);
    return r;
  }

  RecordingPlatform platform_;
  std::filesystem::path folder_, file_;
  Settings settings_;
  std::unique_ptr<SettingsDialog> dialog_;
};

TEST_F(DialogWindow, FrameCaptionAndPlaceOnTheScreen) {
  SettingsDialog& dialog = Open();
  HWND window = dialog.Handle();
  const DialogPlacement place =
      PlaceDialog(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  const RECT expected{place.pixels.left, place.pixels.top, place.pixels.left + place.pixels.width,
                      place.pixels.top + place.pixels.height};
  EXPECT_TRUE(SameRect(WindowRect(), expected));
  // The client area of 325 by 385 checked below plus a frame of 6 by 25 pixels: 325 + 6 = 331 and
  // 385 + 25 = 410. These numbers hold at 96 dpi.
  EXPECT_EQ(place.pixels.width, 331);
  EXPECT_EQ(place.pixels.height, 410);

  wchar_t caption[32] = L"";
  GetWindowTextW(window, caption, 32);
  EXPECT_EQ(std::wstring(caption), L"ぷるにもの設定");
  const LONG style = GetWindowLongW(window, GWL_STYLE);
  // WS_CAPTION is made of two bits, so the whole mask is compared; a plain truth test would pass
  // with the border bit alone.
  EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_THICKFRAME);
  const LONG exStyle = GetWindowLongW(window, GWL_EXSTYLE);
  EXPECT_FALSE(exStyle & (WS_EX_TOOLWINDOW | WS_EX_APPWINDOW));
  // Out of the task bar through a hidden owner.
  HWND owner = GetWindow(window, GW_OWNER);
  // Fatal, because IsWindowVisible also returns false for a null handle and the next check would
  // pass without an owner.
  ASSERT_NE(owner, nullptr);
  EXPECT_FALSE(IsWindowVisible(owner));
  EXPECT_TRUE(IsWindowVisible(window));

  // The backdrop fills the client area; the panel and buttons sit where the layout says.
  RECT client{};
  GetClientRect(dialog.Backdrop().Handle(), &client);
  EXPECT_EQ(client.right, 325);
  EXPECT_EQ(client.bottom, 385);
  // Screen rectangle to the parent's client coordinates: the RECT is mapped as two points, its top
  // left and bottom right corners.
  auto placeIn = [](HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
  };
  // The panel and the OK button share the right edge 293, and Cancel ends 3 pixels left of OK.
  EXPECT_TRUE(SameRect(placeIn(dialog.Panel().Handle()), RECT{28, 48, 293, 281}));
  EXPECT_TRUE(SameRect(placeIn(dialog.OkButton().Handle()), RECT{228, 336, 293, 361}));
  EXPECT_TRUE(SameRect(placeIn(dialog.CancelButton().Handle()), RECT{156, 336, 225, 361}));
  EXPECT_TRUE(SameRect(placeIn(dialog.BarWindow(Bar::Radius2)), RECT{112, 192, 221, 209}));
  // The bars are children of the panel, which is why their scroll messages go there.
  EXPECT_EQ(GetParent(dialog.BarWindow(Bar::GridSize)), dialog.Panel().Handle());
}

TEST_F(DialogWindow, ZoomsOpenFromAndCloseToThePointerSavedAtLoad) {
  platform_.cursor = {40, 50};
  SettingsDialog& dialog = Open();
  const HWND window = dialog.Handle();
  const RECT place = WindowRect();
  // An empty rectangle: the zoom starts from a single point, the pointer's position.
  const RECT origin{40, 50, 40, 50};
  // Opening makes one zoom and closing the second, so the count also shows that neither ran twice.
  ASSERT_EQ(platform_.animations.size(), 1u);
  EXPECT_EQ(platform_.animations[0].window, window);
  EXPECT_EQ(platform_.animations[0].kind, IDANI_CAPTION);
  EXPECT_TRUE(SameRect(platform_.animations[0].from, origin));
  EXPECT_TRUE(SameRect(platform_.animations[0].to, place));

  platform_.cursor = {900, 700};  // where the pointer is at closing does not matter
  EXPECT_EQ(Press(dialog.CancelButton()), DialogEnd::Cancel);
  ASSERT_EQ(platform_.animations.size(), 2u);
  EXPECT_EQ(platform_.animations[1].window, window);
  EXPECT_EQ(platform_.animations[1].kind, IDANI_CAPTION);
  EXPECT_TRUE(SameRect(platform_.animations[1].from, place));
  EXPECT_TRUE(SameRect(platform_.animations[1].to, origin));
  // Cancel must leave no file, not even one with the old values.
  EXPECT_FALSE(std::filesystem::exists(file_));
}

TEST_F(DialogWindow, UnreadablePointerZoomsFromTheTopLeftCornerAndCloseBoxZoomsBack) {
  platform_.cursorReadable = false;
  platform_.cursor = {300, 300};
  SettingsDialog& dialog = Open();
  // Sent, not posted: the dialog is already closed when RunModal is called, and RunModal still has
  // to report how it ended.
  SendMessageW(dialog.Handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(dialog.RunModal(), DialogEnd::CloseBox);
  ASSERT_EQ(platform_.animations.size(), 2u);
  // The recorder offered (300, 300) along with its failure, so zeros here mean that the point was
  // ignored.
  EXPECT_TRUE(SameRect(platform_.animations[0].from, RECT{0, 0, 0, 0}));
  EXPECT_TRUE(SameRect(platform_.animations[1].to, RECT{0, 0, 0, 0}));
  EXPECT_FALSE(std::filesystem::exists(file_));
}

TEST_F(DialogWindow, BackdropRowsAreDrawnIntoTheSurfaceAndAgainAfterRestoring) {
  SettingsDialog& dialog = Open();
  PictureBox& backdrop = dialog.Backdrop();
  // Apart from row 0, the rows come in mirrored pairs whose numbers add up to 385: 1 and 384, 96
  // and 289, 185 and 200. In all of them blue is 30 above red and green.
  const struct {
    int y;
    uint32_t colour;
  } rows[] = {{0, Rgb(0, 0, 30)},        {1, Rgb(2, 2, 32)},        {50, Rgb(87, 87, 117)},
              {96, Rgb(155, 155, 185)},  {185, Rgb(220, 220, 250)}, {200, Rgb(220, 220, 250)},
              {289, Rgb(155, 155, 185)}, {384, Rgb(2, 2, 32)}};
  auto expectRows = [&] {
    for (const auto& row : rows) {
      // Left edge, middle and right edge of the 325 pixel width, so a row that is not filled
      // across its whole width fails.
      for (int x : {0, 160, 324}) {
        EXPECT_EQ(backdrop.SurfacePixel(x, row.y), row.colour) << "x " << x << " y " << row.y;
      }
    }
  };
  expectRows();

  // Scribble over the surface; minimising and restoring paints the same rows again.
  Brush scribble(CreateSolidBrush(RGB(1, 2, 3)));
  // The colour (1, 2, 3) is none of the expected ones, so a row that is not painted again cannot
  // pass.
  RECT all{0, 0, 325, 385};
  FillRect(backdrop.Surface(), &all, scribble.Get());
  ShowWindow(dialog.Handle(), SW_MINIMIZE);
  ShowWindow(dialog.Handle(), SW_RESTORE);
  // The painting that restoring asks for may still be queued and has to be delivered before the
  // rows are read.
  Pump();
  expectRows();
}

TEST_F(DialogWindow, PanelShowsTheStripTiledAndTheMarks) {
  SettingsDialog& dialog = Open();
  PictureBox& panel = dialog.Panel();
  const SIZE size = panel.SurfaceSize();
  // Rows 20 and 21 lie on both sides of the first seam between tiles. Row 228 is 10 * 21 + 18 and
  // must show strip row 18; row 130 is 6 * 21 + 4 and shows row 4. Column 260 lies beyond the
  // first 256 columns.
  for (const POINT p :
       {POINT{0, 0}, POINT{100, 20}, POINT{100, 21}, POINT{260, 228}, POINT{3, 130}}) {
    EXPECT_EQ(panel.SurfacePixel(p.x, p.y), StripColour(p.x, p.y % 21)) << p.x << "," << p.y;
  }
  EXPECT_GT(size.cx, 0);

  // What the panel shows: the surface with the marks painted over it (green is on).
  testing::Canvas canvas(size.cx, size.cy);
  // Painted into a separate canvas because the panel's own surface holds the tiles without the
  // marks.
  panel.PaintTo(canvas.Dc());
  // Reads 5 pixels inside the mark, well within a picture of 12 by 12.
  auto markAt = [&](ControlId id) {
    const RECT r = dialog.Bounds(id);
    return canvas.At(r.left + 5, r.top + 5);
  };
  EXPECT_EQ(markAt(ImgColor0), kMarkOffColour);
  // The default settings have tone 1 and no wireframe, so this mark alone is on.
  EXPECT_EQ(markAt(ImgColor1), kMarkOnColour);
  EXPECT_EQ(markAt(ImgColor2), kMarkOffColour);
  EXPECT_EQ(markAt(ImgFrame), kMarkOffColour);
}

TEST_F(DialogWindow, MarksAndBarsFollowTheMouseAndTheScrollCodes) {
  SettingsDialog& dialog = Open();
  MouseDownOn(LblColor0, WM_RBUTTONDOWN);  // a label, and any button
  // The setting changes with the press itself, not at OK.
  EXPECT_EQ(settings_.ColorTone, 0);
  EXPECT_EQ(dialog.MarkShown(ImgColor0), Mark::On);
  EXPECT_EQ(dialog.MarkShown(ImgColor1), Mark::Off);
  MouseDownOn(ImgColor2);
  EXPECT_EQ(settings_.ColorTone, 2);
  // The three tones exclude one another: choosing one takes the mark off the one chosen before.
  EXPECT_EQ(dialog.MarkShown(ImgColor0), Mark::Off);
  EXPECT_EQ(dialog.MarkShown(ImgColor2), Mark::On);
  MouseDownOn(LblFrame);
  EXPECT_EQ(settings_.Wireframe, 1);
  EXPECT_EQ(dialog.MarkShown(ImgFrame), Mark::On);
  // A second press on the wireframe, this time on the mark and not its label, switches it back.
  MouseDownOn(ImgFrame, WM_MBUTTONDOWN);
  EXPECT_EQ(settings_.Wireframe, 0);
  EXPECT_EQ(dialog.MarkShown(ImgFrame), Mark::Off);

  // The steps build on one another. The grid size starts at 31 and goes 32, 33, 32, so a page is
  // one step like an arrow. At the maximum of 50 another arrow changes nothing, and the
  // end-of-scroll code leaves the value alone.
  const struct {
    Bar bar;
    int code;
    int16_t value;
  } steps[] = {{Bar::GridSize, SB_LINERIGHT, 32}, {Bar::GridSize, SB_PAGERIGHT, 33},
               {Bar::GridSize, SB_PAGELEFT, 32},  {Bar::Fast, SB_LINELEFT, 99},
               {Bar::Radius1, SB_RIGHT, 50},      {Bar::Radius1, SB_LINERIGHT, 50},
               {Bar::Radius0, SB_LEFT, 10},       {Bar::Radius0, SB_ENDSCROLL, 10}};
  for (const auto& step : steps) {
    ScrollBar(step.bar, step.code);
    // The thumb, the model and the label must agree after each step; any of the three could lag
    // behind.
    EXPECT_EQ(GetScrollPos(dialog.BarWindow(step.bar), SB_CTL), step.value) << step.code;
    EXPECT_EQ(dialog.Model().BarValue(step.bar), step.value);
    EXPECT_EQ(dialog.LabelText(BarLabelControl(step.bar)), std::to_string(step.value));
  }
}

TEST_F(DialogWindow, OkWritesTheSevenKeysInOrder) {
  SettingsDialog& dialog = Open();
  MouseDownOn(ImgColor2);
  ScrollBar(Bar::GridSize, SB_LINELEFT);
  EXPECT_EQ(Press(dialog.OkButton()), DialogEnd::Ok);
  namespace k = settings_keys;
  auto s = [](std::string_view v) { return std::string(v); };
  // The whole file is compared, so order, the blank after each equals sign and the CR LF line ends
  // all count. Tone 2 comes from the press and 30 from one arrow left of 31; the other five are
  // the defaults.
  EXPECT_EQ(ReadBytes(file_), "[Section]\r\n" + s(k::kColorTone) + "= 2\r\n" + s(k::kGridSize) +
                                  "= 30\r\n" + s(k::kWireframe) + "= 0\r\n" + s(k::kRenderSpeed) +
                                  "= 100\r\n" + s(k::kLumpSize1) + "= 30\r\n" + s(k::kLumpSize2) +
                                  "= 22\r\n" + s(k::kLumpSize3) + "= 25\r\n");
  EXPECT_TRUE(platform_.messages.empty());
  EXPECT_EQ(platform_.animations.size(), 2u);
}

TEST_F(DialogWindow, StoredValuesTheBarsRefuse) {
  // Tone 7 and wireframe 5 match no mark, 45 lies outside the grid-size bar's range, and the lump
  // sizes are two halves and one value below the bar's minimum of 10.
  settings_ = {7, 45, 5, 100, {30.5f, 31.5f, 9.0f}};
  SettingsDialog& dialog = Open();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(dialog.MarkShown(ToneMarkControl(i)), Mark::Off);
  // A wireframe value other than 0 or 1 shows neither picture, where an unknown tone shows the off
  // picture on all three.
  EXPECT_EQ(dialog.MarkShown(ImgFrame), Mark::None);
  // The refused value leaves the thumb at the minimum, 5, while the label shows what was stored.
  EXPECT_EQ(GetScrollPos(dialog.BarWindow(Bar::GridSize), SB_CTL), 5);
  EXPECT_EQ(dialog.LabelText(LblGridSize), "45");
  // An arrow at the minimum moves nothing, so the label keeps the stored number.
  ScrollBar(Bar::GridSize, SB_LINELEFT);
  EXPECT_EQ(dialog.LabelText(LblGridSize), "45");
  EXPECT_EQ(GetScrollPos(dialog.BarWindow(Bar::Radius0), SB_CTL), 30);
  EXPECT_EQ(dialog.LabelText(LblRadius0), "30.5");
  // Halves go to the even neighbour: 30.5 gave 30 above, and 31.5 gives 32 here.
  EXPECT_EQ(GetScrollPos(dialog.BarWindow(Bar::Radius1), SB_CTL), 32);
  EXPECT_EQ(GetScrollPos(dialog.BarWindow(Bar::Radius2), SB_CTL), 10);
  EXPECT_EQ(dialog.LabelText(LblRadius2), "9");

  // Saving takes the bars' positions and not the labels' text, so 45 is written as 5, 30.5 as 30
  // and 9 as 10. Tone and wireframe have no bar and go back as they were stored.
  EXPECT_EQ(Press(dialog.OkButton()), DialogEnd::Ok);
  namespace k = settings_keys;
  EXPECT_EQ(ReadIni(k::kSection, k::kColorTone, file_), "7");
  EXPECT_EQ(ReadIni(k::kSection, k::kGridSize, file_), "5");
  EXPECT_EQ(ReadIni(k::kSection, k::kWireframe, file_), "5");
  EXPECT_EQ(ReadIni(k::kSection, k::kLumpSize1, file_), "30");
  EXPECT_EQ(ReadIni(k::kSection, k::kLumpSize2, file_), "32");
  EXPECT_EQ(ReadIni(k::kSection, k::kLumpSize3, file_), "10");
}

TEST_F(DialogWindow, OkOnAReadOnlyFileWarnsOnceAndCloses) {
  // The cause named, in the dialog's language: English where it is not Japanese.
  const struct {
    Language language;
    std::wstring text;
  } cases[] = {{Language::kJapanese,
                L"設定を保存できませんでした。\nファイルまたはフォルダーが読み取り専用です。\n"},
               {Language::kEnglish,
                L"The settings could not be saved.\nThe file or its folder is read-only.\n"}};
  const std::string before = "[Section]\r\nx=1\r\n";
  // The temporary stream is closed at the end of this statement, so the bytes are on file before
  // the attribute forbids writing.
  std::ofstream(file_, std::ios::binary) << before;
  ASSERT_TRUE(SetFileAttributesW(file_.c_str(), FILE_ATTRIBUTE_READONLY));
  for (const auto& c : cases) {
    // The recorder lives as long as the test, so it is emptied for each language; the counts below
    // are for one dialog.
    platform_.messages.clear();
    platform_.animations.clear();
    SettingsDialog& dialog = Open(c.language);
    const HWND window = dialog.Handle();
    EXPECT_EQ(Press(dialog.OkButton()), DialogEnd::Ok);
    ASSERT_EQ(platform_.messages.size(), 1u);
    const Message& message = platform_.messages[0];
    EXPECT_EQ(message.owner, window);
    // The caption stays Japanese in both languages; the text alone is translated.
    EXPECT_EQ(message.caption, L"ぷるにもの設定");
    // The text ends in a line break, so the file's full path stands on a line of its own.
    EXPECT_EQ(message.text, c.text + file_.wstring());
    EXPECT_EQ(message.type, UINT(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(ReadBytes(file_), before);
    // The failed save does not keep the dialog open: the window is gone and the end is still Ok.
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(platform_.animations.size(), 2u);
  }
}

TEST_F(DialogWindow, LinkOpensItsOwnCaption) {
  SettingsDialog& dialog = Open();
  const RECT r = dialog.Bounds(LblURL);
  HWND backdrop = dialog.Backdrop().Handle();
  SendMessageW(backdrop, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.left + 3, r.top + 3));
  // Press and release both on the link: this pair is the one that opens it.
  SendMessageW(backdrop, WM_LBUTTONUP, 0, MAKELPARAM(r.left + 3, r.top + 3));
  // A press that leaves the link before the release opens nothing.
  SendMessageW(backdrop, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.left + 3, r.top + 3));
  SendMessageW(backdrop, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  // Counted after both pairs, so one entry proves that the first opened the link and the second
  // did not.
  ASSERT_EQ(platform_.opened.size(), 1u);
  EXPECT_EQ(platform_.opened[0], Widen(dialog.LabelText(LblURL)));
  EXPECT_EQ(platform_.opened[0].rfind(L"http", 0), 0u);
  // LoadCursorW returns the same shared handle for a system cursor each time, so handles can be
  // compared.
  EXPECT_EQ(platform_.cursorWhileOpening, LoadCursorW(nullptr, IDC_WAIT));
  EXPECT_TRUE(IsWindow(dialog.Handle()));
}

TEST_F(DialogWindow, HandOverTheLinkOnly) {
  SettingsDialog& dialog = Open();
  HWND backdrop = dialog.Backdrop().Handle();
  auto cursorAt = [&](POINT p) {
    ClientToScreen(backdrop, &p);
    // WM_SETCURSOR carries no coordinates, so the real pointer has to be moved to the place asked
    // about before the message is sent.
    SetCursorPos(p.x, p.y);
    SendMessageW(backdrop, WM_SETCURSOR, reinterpret_cast<WPARAM>(backdrop),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return GetCursor();
  };
  const RECT link = dialog.Bounds(LblURL);
  // The cross is what TestPictures() supplies as the hand.
  EXPECT_EQ(cursorAt({link.left + 3, link.top + 3}), LoadCursorW(nullptr, IDC_CROSS));
  EXPECT_EQ(cursorAt({link.left + 3, link.bottom + 4}), LoadCursorW(nullptr, IDC_ARROW));
  // Another label on the backdrop, to show that the hand belongs to the link and not to labels in
  // general.
  const RECT credit = dialog.Bounds(Lbl9);
  EXPECT_EQ(cursorAt({credit.left + 3, credit.top + 3}), LoadCursorW(nullptr, IDC_ARROW));
}

TEST_F(DialogWindow, LabelsUseTheDialogFontAndTheLinkIsUnderlined) {
  SettingsDialog& dialog = Open();
  WindowDC screen(nullptr);
  ASSERT_EQ(GetDeviceCaps(screen.Get(), LOGPIXELSY), 96);  // the heights below assume it
  int labels = 0;
  for (const ControlEntry& control : DialogControls()) {
    if (control.kind != ControlKind::Label) continue;
    SCOPED_TRACE(ControlDisplayName(control));
    ++labels;
    LOGFONTW font{};
    // GetObjectW returns the number of bytes it stored, so this also proves that the handle is a
    // font and the structure is filled.
    ASSERT_EQ(GetObjectW(dialog.LabelFont(control.id), sizeof font, &font), int(sizeof font));
    EXPECT_STREQ(font.lfFaceName, L"ＭＳ Ｐゴシック");
    EXPECT_EQ(font.lfCharSet, SHIFTJIS_CHARSET);
    // 9.75 * 96 / 72 = 13; the minus sign makes GDI take it as the height of the characters, not
    // of the cell.
    EXPECT_EQ(font.lfHeight, -13);  // 9.75 points at 96 dots per inch, as a character height
    EXPECT_EQ(font.lfWeight, FW_NORMAL);
    EXPECT_FALSE(font.lfItalic);
    EXPECT_EQ(font.lfUnderline != 0, control.id == LblURL);
  }
  // Keeps the loop from passing because it met few labels or none.
  EXPECT_GT(labels, 20);
}

// Where the user interface is not Japanese: every word in English in the system's message
// font, the buttons' captions in it too; the caption, the file's keys and its bytes as ever.
TEST_F(DialogWindow, InEnglishTheWordsAreEnglishInTheMessageFont) {
  SettingsDialog& dialog = Open(Language::kEnglish);
  NONCLIENTMETRICSW metrics{};
  // Windows reads the structure's size from this field, so it must be set before the call.
  metrics.cbSize = sizeof metrics;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
  const LOGFONTW& message = metrics.lfMessageFont;
  const struct {
    ControlId id;
    const char* text;
  } words[] = {{Lbl4, "Colour tone"}, {LblColor0, "Red"},  {LblColor1, "Green"},
               {LblColor2, "Blue"},   {Lbl5, "Grid size"}, {LblFrame, "Wireframe"},
               {Lbl2, "Slow"},        {Lbl3, "Fast"},      {Lbl0, "Rendering speed"},
               {Lbl6, "Small"},       {Lbl11, "Large"},    {Lbl1, "Lump size"},
               {Lbl7, "1"},           {LblGridSize, "31"}, {LblRadius0, "30"}};
  // The numbers among the words come from the default settings and read the same in both
  // languages.
  for (const auto& w : words) EXPECT_EQ(dialog.LabelText(w.id), w.text);
  for (ControlId id : {Lbl4, LblURL}) {
    LOGFONTW font{};
    ASSERT_EQ(GetObjectW(dialog.LabelFont(id), sizeof font, &font), int(sizeof font));
    // Compared with what the system reports and not with fixed values, because the message font
    // depends on the machine.
    EXPECT_STREQ(font.lfFaceName, message.lfFaceName);
    EXPECT_EQ(font.lfHeight, message.lfHeight);
    EXPECT_EQ(font.lfCharSet, message.lfCharSet);
    EXPECT_EQ(font.lfUnderline != 0, id == LblURL);
  }
  for (CommandWindow* button : {&dialog.OkButton(), &dialog.CancelButton()}) {
    ASSERT_TRUE(button->Control().GetFont());
    EXPECT_EQ(button->Control().GetFont()->name, Narrow(message.lfFaceName));
  }
  EXPECT_EQ(dialog.OkButton().Control().GetCaption(), "OK");
  wchar_t caption[32] = L"";
  GetWindowTextW(dialog.Handle(), caption, 32);
  EXPECT_EQ(std::wstring(caption), L"ぷるにもの設定");

  MouseDownOn(LblColor0);  // the English label is where its text is
  EXPECT_EQ(settings_.ColorTone, 0);
  EXPECT_EQ(Press(dialog.OkButton()), DialogEnd::Ok);
  namespace k = settings_keys;
  EXPECT_EQ(ReadIni(k::kSection, k::kColorTone, file_), "0");
  EXPECT_EQ(ReadIni(k::kSection, k::kLumpSize3, file_), "25");
}

// A key press as the message loop would hand it over, with a repeat count of 1; time and pointer
// position are left empty.
MSG KeyMessage(HWND target, WPARAM key) { return MSG{target, WM_KEYDOWN, key, 1, 0, {}}; }

TEST_F(DialogWindow, TabWalksTheReadingOrderPastWhatCannotTakeTheFocus) {
  SettingsDialog& dialog = Open();
  EXPECT_EQ(GetFocus(), dialog.Handle());  // at opening no control has the focus
  // One stop is disabled and one hidden; Tab has to pass both, and from OK it goes round to the
  // first bar.
  EnableWindow(dialog.BarWindow(Bar::Fast), FALSE);
  ShowWindow(dialog.CancelButton().Handle(), SW_HIDE);
  const HWND expected[] = {dialog.BarWindow(Bar::GridSize), dialog.BarWindow(Bar::Radius0),
                           dialog.BarWindow(Bar::Radius1),  dialog.BarWindow(Bar::Radius2),
                           dialog.OkButton().Handle(),      dialog.BarWindow(Bar::GridSize)};
  for (HWND want : expected) {
    // Called directly with the window that has the focus at that moment, so each round starts
    // where the last one ended.
    EXPECT_TRUE(dialog.TranslateFormKey(KeyMessage(GetFocus(), VK_TAB)));
    EXPECT_EQ(GetFocus(), want);
  }
  // Other keys are left to the control with the focus.
  EXPECT_FALSE(dialog.TranslateFormKey(KeyMessage(GetFocus(), VK_RETURN)));
  EXPECT_FALSE(dialog.TranslateFormKey(KeyMessage(GetFocus(), VK_RIGHT)));
}

TEST_F(DialogWindow, ActivatedAgainTheFocusReturnsToTheControlThatHadIt) {
  SettingsDialog& dialog = Open();
  CommandWindow& ok = dialog.OkButton();
  SetFocus(ok.Handle());
  EXPECT_EQ(ok.Control().Members().ButtonState, ButtonState::StateSelected);
  // A second top-level window in the same thread, for the activation to move to and come back
  // from.
  HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(other, nullptr);
  SetActiveWindow(other);
  Pump();
  // The button gives up its selected look when the window loses the activation, so the later check
  // shows a real return.
  EXPECT_EQ(ok.Control().Members().ButtonState, ButtonState::StateNormal);
  SetActiveWindow(dialog.Handle());
  Pump();
  EXPECT_EQ(GetFocus(), ok.Handle());
  EXPECT_EQ(ok.Control().Members().ButtonState, ButtonState::StateSelected);
  // The dialog does not own this window, so the test has to destroy it.
  DestroyWindow(other);
}

TEST_F(DialogWindow, AFocusedBarKeepsItsCaretOnTheThumb) {
  SettingsDialog& dialog = Open();
  HWND bar = dialog.BarWindow(Bar::GridSize);
  SetFocus(bar);
  // Covers a step, both ends of the track and a page, since the caret has to follow the thumb on
  // every kind of move.
  for (const int code : {SB_LINERIGHT, SB_RIGHT, SB_LEFT, SB_PAGERIGHT}) {
    ScrollBar(Bar::GridSize, code);
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetScrollBarInfo(bar, OBJID_CLIENT, &info));
    POINT caret{};
    ASSERT_TRUE(GetCaretPos(&caret));
    // For a horizontal bar xyThumbTop is the thumb's left edge; the caret stands 1 pixel to its
    // right and 1 below the bar's top.
    EXPECT_EQ(caret.x, info.xyThumbTop + 1) << code;
    EXPECT_EQ(caret.y, 1) << code;
  }
}

HWND okLater = nullptr;  // for the timer's callback, which takes no context

void CALLBACK ClickOkLater(HWND, UINT, UINT_PTR, DWORD) {
  // The dialog may have closed before the timer fires; then there is nothing left to click.
  if (IsWindow(okLater)) {
    PostMessageW(GetParent(okLater), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(okLater), BN_CLICKED), 0);
  }
}

TEST_F(DialogWindow, KeysThatCloseAndKeysThatDoNot) {
  enum class Target { Window, Bar, Ok };
  // Bit 29 of a key message's lParam says that Alt is held; the 1 added in the table is the repeat
  // count.
  constexpr LPARAM kAltDown = LPARAM(1) << 29;
  // In the end column, Open means that the key must leave the dialog as it is; the other values
  // are the end the key itself must cause.
  const struct {
    const char* name;
    Target target;
    UINT message;
    WPARAM key;
    LPARAM lParam;
    DialogEnd end;
  } cases[] = {
      {"Alt+F4 on the window", Target::Window, WM_SYSKEYDOWN, VK_F4, kAltDown | 1,
       DialogEnd::CloseBox},
      {"Alt+F4 on a bar", Target::Bar, WM_SYSKEYDOWN, VK_F4, kAltDown | 1, DialogEnd::CloseBox},
      {"Alt+F4 on a button", Target::Ok, WM_SYSKEYDOWN, VK_F4, kAltDown | 1, DialogEnd::CloseBox},
      {"the system menu's Close", Target::Window, WM_SYSCOMMAND, SC_CLOSE, 0, DialogEnd::CloseBox},
      {"Escape on the window", Target::Window, WM_KEYDOWN, VK_ESCAPE, 1, DialogEnd::Cancel},
      {"Escape on a bar", Target::Bar, WM_KEYDOWN, VK_ESCAPE, 1, DialogEnd::Cancel},
      {"Escape on a button", Target::Ok, WM_KEYDOWN, VK_ESCAPE, 1, DialogEnd::Cancel},
      {"Enter on the window", Target::Window, WM_KEYDOWN, VK_RETURN, 1, DialogEnd::Open},
      {"Enter on OK", Target::Ok, WM_KEYDOWN, VK_RETURN, 1, DialogEnd::Open},
      {"Space on OK", Target::Ok, WM_KEYDOWN, VK_SPACE, 1, DialogEnd::Open},
      {"F10 on the window", Target::Window, WM_SYSKEYDOWN, VK_F10, 1, DialogEnd::Open},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears a file that a failed case may have saved, so the failure does not spread to the cases
    // after it.
    std::filesystem::remove(file_);
    SettingsDialog& dialog = Open();
    // Taken after opening, because the recorder keeps counting through all the cases.
    const size_t zooms = platform_.animations.size();
    HWND target = c.target == Target::Bar  ? dialog.BarWindow(Bar::Fast)
                  : c.target == Target::Ok ? dialog.OkButton().Handle()
                                           : dialog.Handle();
    SetFocus(target);
    PostMessageW(target, c.message, c.key, c.lParam);
    // Then the outcome the key must not have: a window the key left open is closed, and
    // one that the key should close is clicked OK a while later (the platform posts its
    // close request, so it would come after anything posted now).
    const bool closes = c.end != DialogEnd::Open;
    okLater = dialog.OkButton().Handle();
    UINT_PTR timer = 0;
    if (closes) {
      // If the key does nothing, this click ends the dialog as Ok a second later and the
      // comparison fails, where otherwise RunModal would wait for good. With no window given, the
      // callback runs from the dialog's own message loop.
      timer = SetTimer(nullptr, 0, 1000, ClickOkLater);
    } else {
      // Queued behind the key, so the key is handled first. If it wrongly closed the dialog, the
      // end would be Cancel or Ok and not CloseBox.
      PostMessageW(dialog.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    EXPECT_EQ(dialog.RunModal(), closes ? c.end : DialogEnd::CloseBox);
    // The timer repeats until it is stopped; left running, it would click OK in the next case's
    // dialog, since okLater is set anew there.
    if (timer) KillTimer(nullptr, timer);
    EXPECT_EQ(platform_.animations.size(), zooms + 1);  // the closing zoom
    EXPECT_FALSE(std::filesystem::exists(file_));
  }
}

TEST_F(DialogWindow, PrepareButtonsReachesTheButtonsInsideTheBackdrop) {
  SettingsDialog& dialog = Open();
  // Loading initialised both: they follow the mouse from the normal state.
  for (CommandWindow* button : {&dialog.OkButton(), &dialog.CancelButton()}) {
    EXPECT_EQ(button->Control().Members().ButtonState, ButtonState::StateNormal);
  }
  // The call gets the dialog's window, while the buttons are children of the backdrop one level
  // down, so the search must go deeper than direct children. The last argument decides whether
  // they are enabled.
  PrepareButtons(dialog.Handle(), false, false);
  EXPECT_FALSE(dialog.OkButton().Control().Members().Enabled != kFalse16);
  EXPECT_FALSE(dialog.CancelButton().Control().Members().Enabled != kFalse16);
  // Switched back on as well, which shows that the call sets the state both ways.
  PrepareButtons(dialog.Handle(), false, true);
  EXPECT_TRUE(dialog.OkButton().Control().Members().Enabled != kFalse16);
  EXPECT_TRUE(dialog.CancelButton().Control().Members().Enabled != kFalse16);
}

}  // namespace
}  // namespace purunimo
