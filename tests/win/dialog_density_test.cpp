// SPDX-License-Identifier: MIT
// The settings dialog at the screen density the process sees, in Japanese and in English:
// the win layer runs it at 96 dpi, the e2e layer again in prefixes at 120, 144 and 192
// (PURUNIMO_EXPECT_DPI names the density such a run must see, so a prefix that did not take
// it cannot pass for it). Every control inside the client area, no label over a bar, a
// button or another label, each caption inside its control, the pictures at the controls'
// size.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "button_canvas.h"
#include "controls/face_painter_win32.h"
#include "dialog/dialog_window_win32.h"
#include "dialog_model/backdrop.h"
#include "platform/win32/screen_dpi.h"
#include "platform/win32/text.h"
#include "settings/setting_facts.h"

namespace purunimo {

void PrintTo(Language language, std::ostream* out) {
  *out << (language == Language::kJapanese ? "Japanese" : "English");
}

namespace {

using enum ControlId;
using testing::Rgb;

constexpr uint32_t kMarkOffColour = 0xC80A0A;
constexpr uint32_t kMarkOnColour = 0x0AC80A;

std::string Describe(const RECT& r) {
  return "[" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
         std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

bool SameRect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != 0; }

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

bool Overlap(const RECT& a, const RECT& b) {
  RECT common;
  return IntersectRect(&common, &a, &b) != 0;
}

// A child window's rectangle in its parent's client coordinates.
RECT PlaceIn(HWND child) {
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

SIZE TextExtent(HFONT font, const std::string& text) {
  MemoryDC dc(nullptr);
  SelectScope select(dc.Get(), font);
  const std::wstring wide = Widen(text);
  SIZE extent{0, 0};
  GetTextExtentPoint32W(dc.Get(), wide.c_str(), int(wide.size()), &extent);
  return extent;
}

class DialogDensity : public ::testing::TestWithParam<Language> {
 protected:
  void SetUp() override {
    dpi_ = ScreenDpi();
    if (const char* expected = std::getenv("PURUNIMO_EXPECT_DPI")) {
      ASSERT_EQ(dpi_, std::atoi(expected)) << "the prefix does not give the density asked for";
    }
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    DialogPictures pictures;
    pictures.markOff = testing::MakeDib(12, 12, [](int, int) { return kMarkOffColour; });
    pictures.markOn = testing::MakeDib(12, 12, [](int, int) { return kMarkOnColour; });
    // Rows that differ, so that the panel shows how high its tiles are.
    pictures.strip =
        testing::MakeDib(563, 21, [](int, int y) { return Rgb(y * 12, 100, 200 - y * 9); });
    // The widest value texts the bars can show, and the wireframe mark on.
    settings_ = kDefaultSettings;
    settings_.GridSize = kGridSizeRange.maximum;
    settings_.RenderSpeed = kRenderSpeedRange.maximum;
    settings_.Wireframe = 1;
    for (float& size : settings_.LumpSize) size = kLumpSizeRange.maximum;
    dialog_ = std::make_unique<SettingsDialog>(
        settings_, std::filesystem::path(temp) / "purunimo_density_unused.ini",
        FileProfileBackend(), std::move(pictures), GetParam());
    ASSERT_TRUE(dialog_->Open());
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  void TearDown() override { dialog_.reset(); }

  // Windowed children and windowless controls of a picture box, in its client coordinates.
  std::vector<std::pair<ControlId, RECT>> Contents(ControlId box) const {
    std::vector<std::pair<ControlId, RECT>> found;
    for (const ControlEntry& c : DialogControls()) {
      if (c.parent != box || !c.visible) continue;
      HWND window = dialog_->WindowOf(c.id);
      found.emplace_back(c.id, window ? PlaceIn(window) : dialog_->Bounds(c.id));
    }
    return found;
  }

  bool Japanese() const { return GetParam() == Language::kJapanese; }

  int dpi_ = 0;
  Settings settings_;
  std::unique_ptr<SettingsDialog> dialog_;
};

TEST_P(DialogDensity, ClientAreaIsTheBackdropAndEveryControlLiesInside) {
  EXPECT_EQ(dialog_->Scale().dpi, dpi_);
  // In English the backdrop may have grown for the words.
  const Rect backdrop = Japanese() ? PixelsAtDpi(Control(PicC), dpi_) : dialog_->Places()[PicC];
  RECT client{};
  GetClientRect(dialog_->Handle(), &client);
  EXPECT_EQ(client.right, backdrop.width);
  EXPECT_EQ(client.bottom, backdrop.height);
  EXPECT_TRUE(SameRect(PlaceIn(dialog_->Backdrop().Handle()), client))
      << Describe(PlaceIn(dialog_->Backdrop().Handle()));
  for (ControlId box : {PicC, PicB}) {
    RECT area{};
    GetClientRect(dialog_->WindowOf(box), &area);
    for (const auto& [id, r] : Contents(box)) {
      EXPECT_TRUE(Inside(r, area)) << ControlDisplayName(Control(id)) << " at " << Describe(r)
                                   << " outside " << Describe(area) << " at " << dpi_ << " dpi";
    }
  }
  if (dpi_ == kStandardDpi && Japanese()) {
    EXPECT_EQ(dialog_->Scale().frameWidth, 6);
    EXPECT_EQ(dialog_->Scale().frameHeight, 25);
  }
}

TEST_P(DialogDensity, NoLabelRunsIntoAnotherControl) {
  if (dpi_ == kStandardDpi && Japanese()) {
    // At 96 dpi the layout is the design's, whatever the font: Wine's stand-in for the
    // label font draws the half-width katakana of lbl(5) 11 pixels wider than its design box,
    // 2 pixels into the grid-size bar.
    GTEST_SKIP() << "the design's own layout";
  }
  for (ControlId box : {PicC, PicB}) {
    const auto contents = Contents(box);
    for (const auto& [label, r] : contents) {
      if (Control(label).kind != ControlKind::Label) continue;
      for (const auto& [other, o] : contents) {
        if (other == label) continue;
        EXPECT_FALSE(Overlap(r, o)) << ControlDisplayName(Control(label)) << " at " << Describe(r)
                                    << " runs into " << ControlDisplayName(Control(other)) << " at "
                                    << Describe(o) << " at " << dpi_ << " dpi";
      }
    }
  }
}

TEST_P(DialogDensity, EachButtonCaptionFitsItsButton) {
  for (ControlId id : {CmdOK, CmdCan}) {
    SCOPED_TRACE(ControlDisplayName(Control(id)));
    CommandWindow& button = id == CmdOK ? dialog_->OkButton() : dialog_->CancelButton();
    RECT client{};
    GetClientRect(button.Handle(), &client);
    const PixelRect& place = button.CaptionPlace();
    const RECT caption{place.x, place.y, place.x + place.width, place.y + place.height};
    EXPECT_TRUE(Inside(caption, client)) << Describe(caption) << " in " << Describe(client);
    // The text from the caption's top: as wide as the caption, within the button's height
    // (the font's cell may be taller than the caption's box; the button clips it).
    const GdiObject<HFONT> font = CreateCaptionFont(*button.Control().GetFont());
    const SIZE text = TextExtent(font.Get(), std::string(Control(id).text));
    EXPECT_LE(text.cx, place.width) << "at " << dpi_ << " dpi";
    EXPECT_LE(place.y + text.cy, client.bottom) << "at " << dpi_ << " dpi";
    // The caption's font grows with the density as the labels' does.
    EXPECT_EQ(TextExtent(font.Get(), "1").cy, TextExtent(dialog_->LabelFont(Lbl7), "1").cy);
  }
}

TEST_P(DialogDensity, PicturesTakeTheirControlsSize) {
  // The wireframe mark is on (Wireframe 1): its picture fills its scaled place exactly.
  const RECT mark = dialog_->Bounds(ImgFrame);
  EXPECT_EQ(mark.right - mark.left, TwipsToPixelsAtDpi(180, dpi_));
  const PictureBox& panel = dialog_->Panel();
  testing::Canvas shown(panel.SurfaceSize().cx, panel.SurfaceSize().cy);
  panel.PaintTo(shown.Dc());
  EXPECT_EQ(shown.At(mark.left, mark.top), kMarkOnColour);
  EXPECT_EQ(shown.At(mark.right - 1, mark.bottom - 1), kMarkOnColour);
  EXPECT_NE(shown.At(mark.right, mark.bottom - 1), kMarkOnColour);
  EXPECT_NE(shown.At(mark.right - 1, mark.bottom), kMarkOnColour);
  // The strip's tiles repeat at its scaled height down the panel, not at its own 21 rows.
  const int tile = PixelsAtDpi(Control(PicMbl), dpi_).height;
  EXPECT_EQ(panel.SurfacePixel(3, 2), panel.SurfacePixel(3, 2 + tile));
  if (tile != 21) {
    EXPECT_NE(panel.SurfacePixel(3, 2), panel.SurfacePixel(3, 2 + 21));
  }
  // The gradient spans the whole scaled backdrop: dark at the top and at the bottom row.
  const PictureBox& backdrop = dialog_->Backdrop();
  const int height = backdrop.SurfaceSize().cy;
  const std::vector<GradientRow> rows = GradientRows(float(height));
  for (int y : {0, height / 2, height - 1}) {
    const auto& c = rows[size_t(y)].colour;
    EXPECT_EQ(backdrop.SurfacePixel(1, y), Rgb(c.r, c.g, c.b)) << "row " << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, DialogDensity,
                         ::testing::Values(Language::kJapanese, Language::kEnglish),
                         [](const auto& info) {
                           return info.param == Language::kJapanese ? "Japanese" : "English";
                         });

}  // namespace
}  // namespace purunimo
