// SPDX-License-Identifier: MIT
// The dialog's places: in Japanese the design's at every density; in English every word has
// room, whatever the message font's widths and height, and nothing moves that need not.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "dialog_model/dialog_placement.h"
#include "dialog_model/dialog_places.h"

namespace purunimo {

std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "(" << r.left << ", " << r.top << ") " << r.width << "x" << r.height;
}

namespace {

using enum ControlId;

constexpr int kDensities[] = {96, 120, 144, 192};

int32_t Right(const Rect& r) { return r.left + r.width; }
int32_t Bottom(const Rect& r) { return r.top + r.height; }

bool Apart(const Rect& a, const Rect& b) {
  return Right(a) <= b.left || Right(b) <= a.left || Bottom(a) <= b.top || Bottom(b) <= a.top;
}

std::string Describe(const Rect& r) { return testing::PrintToString(r); }

TEST(DialogPlaces, InJapaneseEveryControlIsWhereTheDesignPutsIt) {
  for (int dpi : kDensities) {
    const DialogPlaces places =
        PlaceControls(Language::kJapanese, dpi, [](const ControlEntry&, std::string_view) {
          ADD_FAILURE() << "the Japanese dialog measures no text for its places";
          return TextExtent{};
        });
    for (const ControlEntry& c : DialogControls()) {
      EXPECT_EQ(places[c.id], PixelsAtDpi(c, dpi)) << ControlDisplayName(c) << " at " << dpi;
    }
  }
}

// A font in which every character is as wide as the others, at 96 dpi; wider and taller in
// proportion at the other densities.
struct Font {
  const char* name;
  double width, height;

  TextExtent Measure(std::string_view text, int dpi) const {
    int32_t characters = 0;
    for (unsigned char c : text) characters += (c & 0xC0) != 0x80;
    const double scale = dpi / 96.0;
    return {int32_t(std::lround(characters * width * scale)), int32_t(std::lround(height * scale))};
  }
};

TEST(DialogPlaces, InEnglishEveryWordHasRoomAndKeepsItsPlaceInTheRows) {
  const Font fonts[] = {
      {"a small message font", 5.5, 13},  // Tahoma at 8 points: the design's boxes suffice
      {"a message font at 9 points", 6.5, 16},
      {"a wide font", 11, 16},   // "Rendering speed" no longer fits left of the bars
      {"a tall font", 6.5, 30},  // rows and gaps of the design too low
  };
  for (const Font& font : fonts) {
    for (int dpi : kDensities) {
      SCOPED_TRACE(testing::Message() << font.name << " at " << dpi << " dpi");
      const DialogPlaces places = PlaceControls(
          Language::kEnglish, dpi,
          [&](const ControlEntry&, std::string_view text) { return font.Measure(text, dpi); });
      for (const ControlEntry& c : DialogControls()) {
        if (!c.visible || c.parent == kWindow) continue;
        SCOPED_TRACE(ControlDisplayName(c));
        const Rect& r = places[c.id];
        if (c.kind == ControlKind::Label) {
          const TextExtent text = font.Measure(TextIn(c, Language::kEnglish), dpi);
          EXPECT_GE(r.width, text.width);
          EXPECT_EQ(r.height, text.height);
        }
        // Inside the parent's client area: the panel's less its sunken border.
        const Rect& parent = places[c.parent];
        const int32_t edge = c.parent == PicB ? 2 * PanelEdge(dpi) : 0;
        EXPECT_GE(r.left, 0) << Describe(r);
        EXPECT_GE(r.top, 0) << Describe(r);
        EXPECT_LE(Right(r), parent.width - edge) << Describe(r) << " in " << Describe(parent);
        EXPECT_LE(Bottom(r), parent.height - edge) << Describe(r) << " in " << Describe(parent);
        for (const ControlEntry& other : DialogControls()) {
          if (other.id <= c.id || other.parent != c.parent || !other.visible) continue;
          EXPECT_TRUE(Apart(r, places[other.id]))
              << Describe(r) << " overlaps " << ControlDisplayName(other) << " at "
              << Describe(places[other.id]);
        }
      }
      // Reading order: caption, then bar, then value on each bar's row; marks before their
      // words; the rows down the panel in the design's order; OK at the panel's right end.
      for (auto [caption, bar, value] : {std::tuple{Lbl5, HSGridSize, LblGridSize},
                                         {Lbl0, HSFast, LblFast},
                                         {Lbl7, HSRadius0, LblRadius0}}) {
        EXPECT_LE(Right(places[caption]), places[bar].left);
        EXPECT_LE(Right(places[bar]), places[value].left);
      }
      EXPECT_LE(Right(places[Lbl1]), places[Lbl7].left);
      for (auto [mark, words] : {std::pair{ImgColor0, LblColor0},
                                 {ImgColor1, LblColor1},
                                 {ImgColor2, LblColor2},
                                 {ImgFrame, LblFrame}}) {
        EXPECT_LE(Right(places[mark]), places[words].left);
      }
      const ControlId downThePanel[] = {ImgColor0, HSGridSize, ImgFrame,  Lbl2,     HSFast,
                                        Lbl6,      HSRadius0,  HSRadius1, HSRadius2};
      for (size_t i = 1; i < std::size(downThePanel); ++i) {
        EXPECT_LE(Bottom(places[downThePanel[i - 1]]), places[downThePanel[i]].top);
      }
      EXPECT_EQ(Right(places[CmdOK]), Right(places[PicB]));
      EXPECT_LE(Bottom(places[LblURL]), places[CmdOK].top);
      // The window is the backdrop with its frame, wherever the backdrop grew.
      const Rect outer = PlaceDialog(1 << 12, 1 << 12, {dpi, 6, 25}, places[PicC]).pixels;
      EXPECT_EQ(outer.width, places[PicC].width + 6);
      EXPECT_EQ(outer.height, places[PicC].height + 25);
    }
  }
}

TEST(DialogPlaces, InEnglishTheDesignsFrameStaysWhereTheWordsFitIt) {
  const Font small{"", 5.5, 13};
  for (int dpi : kDensities) {
    const DialogPlaces places = PlaceControls(
        Language::kEnglish, dpi,
        [&](const ControlEntry&, std::string_view text) { return small.Measure(text, dpi); });
    for (ControlId id :
         {PicC, PicB, CmdOK, CmdCan, HSGridSize, HSFast, HSRadius0, HSRadius1, HSRadius2}) {
      EXPECT_EQ(places[id], PixelsAtDpi(Control(id), dpi))
          << ControlDisplayName(Control(id)) << " at " << dpi;
    }
  }
}

}  // namespace
}  // namespace purunimo
