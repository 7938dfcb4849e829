// SPDX-License-Identifier: MIT
// The settings dialog's layout table: consistent units, children inside their parents,
// the exact texts, and the scroll-bar ranges.
#include <gtest/gtest.h>

#include <set>

#include "dialog_model/credits.h"
#include "dialog_model/dialog_layout.h"

namespace purunimo {
namespace {

// Pins the dialog's table of controls and the conversion of its twips to pixels. Loops over
// DialogControls check rules that hold for the table as a whole, such as ids matching positions,
// unique names and children inside their parents. Tables of cases, looked up with Control, pin
// exact texts, colours, ranges and rectangles. PixelsAtDpi is checked both ways: against the
// stored pixels at the standard density, and against worked rectangles at higher ones.
TEST(DialogLayout, TableIsIndexedByIdAndNamesAreUnique) {
  std::set<std::string> names;
  for (int i = 0; i < kControlCount; ++i) {
    const ControlEntry& control = DialogControls()[i];
    EXPECT_EQ(static_cast<int>(control.id), i);
    // The second member of insert's result is false when the name is already in the set, so a
    // duplicate fails at its second holder.
    EXPECT_TRUE(names.insert(ControlDisplayName(control)).second) << ControlDisplayName(control);
  }
}

// Multiplies the pixels back instead of dividing the twips, so that twips which are no whole
// number of pixels fail rather than vanish in an integer division. The backdrop's 325 x 385
// pixels, for example, need exactly 4875 x 5775 twips.
TEST(DialogLayout, PixelsAreTwipsAtFifteenPerPixel) {
  for (const ControlEntry& c : DialogControls()) {
    SCOPED_TRACE(ControlDisplayName(c));
    EXPECT_EQ(c.pixels.left * kTwipsPerPixel, c.twips.left);
    EXPECT_EQ(c.pixels.top * kTwipsPerPixel, c.twips.top);
    EXPECT_EQ(c.pixels.width * kTwipsPerPixel, c.twips.width);
    EXPECT_EQ(c.pixels.height * kTwipsPerPixel, c.twips.height);
  }
}

// A mistyped coordinate usually pushes a control out of its parent.
TEST(DialogLayout, VisibleChildrenLieInsideTheirParents) {
  for (const ControlEntry& c : DialogControls()) {
    // Hidden controls are exempt, as they need not fit: the strip in the last test starts at row
    // 400 and is 563 pixels wide, while the backdrop measures 325 x 385.
    if (c.parent == ControlId::kWindow || !c.visible) continue;
    SCOPED_TRACE(ControlDisplayName(c));
    const Rect& parent = Control(c.parent).pixels;
    // Positions count from the parent's corner, so the parent's own left and top play no part,
    // only its width and height.
    EXPECT_GE(c.pixels.left, 0);
    EXPECT_GE(c.pixels.top, 0);
    EXPECT_LE(c.pixels.left + c.pixels.width, parent.width);
    EXPECT_LE(c.pixels.top + c.pixels.height, parent.height);
  }
}

// A pixel covers 1440 / dpi twips. At 120 dpi the panel's left edge of 420 twips gives 35 pixels,
// and its width of 3975 twips gives 331.25, which rounds to 331.
TEST(DialogLayout, AtOtherDensitiesTheTwipsGiveProportionallyMorePixels) {
  using enum ControlId;
  for (const ControlEntry& c : DialogControls()) {
    EXPECT_EQ(PixelsAtDpi(c, kStandardDpi), c.pixels) << ControlDisplayName(c);
  }
  struct Case {
    int dpi;
    Rect backdrop, panel, ok, cancel, firstMark, lastBar;
  };
  // 120 dpi: 12 twips a pixel; 144: 10; 192: 7.5, where 4875 x 5775 twips are whole
  // pixels but 397.5 and 349.5 (the panel at 144) go to the even neighbour.
  const Case cases[] = {
      {120,
       {0, 0, 406, 481},
       {35, 60, 331, 291},
       {285, 420, 81, 31},
       {195, 420, 86, 31},
       {140, 20, 15, 15},
       {140, 240, 136, 21}},
      {144,
       {0, 0, 488, 578},
       {42, 72, 398, 350},
       {342, 504, 98, 38},
       {234, 504, 104, 38},
       {168, 24, 18, 18},
       {168, 288, 164, 26}},
      {192,
       {0, 0, 650, 770},
       {56, 96, 530, 466},
       {456, 672, 130, 50},
       {312, 672, 138, 50},
       {224, 32, 24, 24},
       {224, 384, 218, 34}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dpi << " dpi");
    EXPECT_EQ(PixelsAtDpi(Control(PicC), c.dpi), c.backdrop);
    EXPECT_EQ(PixelsAtDpi(Control(PicB), c.dpi), c.panel);
    EXPECT_EQ(PixelsAtDpi(Control(CmdOK), c.dpi), c.ok);
    EXPECT_EQ(PixelsAtDpi(Control(CmdCan), c.dpi), c.cancel);
    EXPECT_EQ(PixelsAtDpi(Control(ImgColor0), c.dpi), c.firstMark);
    EXPECT_EQ(PixelsAtDpi(Control(HSRadius2), c.dpi), c.lastBar);
    // Rounding never pushes a control out of its parent or into a neighbour: the bars,
    // buttons, marks and panel, and the labels' design boxes, stay apart.
    for (const ControlEntry& a : DialogControls()) {
      if (a.parent == kWindow || !a.visible) continue;
      SCOPED_TRACE(ControlDisplayName(a));
      // Child and parent are rounded separately, so a fit that holds in twips has to be checked
      // again in whole pixels at each density.
      const Rect ra = PixelsAtDpi(a, c.dpi), parent = PixelsAtDpi(Control(a.parent), c.dpi);
      EXPECT_GE(ra.left, 0);
      EXPECT_GE(ra.top, 0);
      EXPECT_LE(ra.left + ra.width, parent.width);
      EXPECT_LE(ra.top + ra.height, parent.height);
      for (const ControlEntry& b : DialogControls()) {
        // Takes each pair once, with the lower id as the outer control. Only siblings are
        // compared, because rectangles under different parents count from different corners.
        if (b.id <= a.id || b.parent != a.parent || !b.visible) continue;
        // Label against label is left out; a label is still compared with its siblings of other
        // kinds.
        if (a.kind == ControlKind::Label && b.kind == ControlKind::Label) continue;
        const Rect rb = PixelsAtDpi(b, c.dpi);
        // Two rectangles are apart when one ends at or before the start of the other, across or
        // down. Touching edges pass, since left + width is the first column outside.
        const bool apart = ra.left + ra.width <= rb.left || rb.left + rb.width <= ra.left ||
                           ra.top + ra.height <= rb.top || rb.top + rb.height <= ra.top;
        EXPECT_TRUE(apart) << "overlaps " << ControlDisplayName(b);
      }
    }
  }
}

TEST(DialogLayout, TextsAlignmentAndColours) {
  struct Case {
    ControlId id;
    const char* name;
    const char* text;
    TextAlign align;
  };
  using enum ControlId;
  constexpr auto L = TextAlign::Left;
  constexpr auto R = TextAlign::Right;
  const Case cases[] = {
      {CmdOK, "Cmd_OK", "OK", L},
      {CmdCan, "Cmd_Can", "Cancel", L},
      {Lbl4, "lbl(4)", "色調", R},
      {LblColor0, "lbl_Color(0)", "赤", L},
      {LblColor1, "lbl_Color(1)", "緑", L},
      {LblColor2, "lbl_Color(2)", "青", L},
      {Lbl5, "lbl(5)", "ｸﾞﾘｯﾄﾞｻｲｽﾞ", R},
      {LblGridSize, "lbl_GridSize", "99", L},
      {LblFrame, "lbl_Frame", "ﾜｲﾔｰﾌﾚｰﾑ表示", L},
      {Lbl2, "lbl(2)", "遅い", L},
      {Lbl3, "lbl(3)", "速い", L},
      {Lbl0, "lbl(0)", "ﾚﾝﾀﾞﾘﾝｸﾞ速度", R},
      {LblFast, "lbl_Fast", "99", L},
      {Lbl6, "lbl(6)", "小さい", L},
      {Lbl11, "lbl(11)", "大きい", L},
      {Lbl1, "lbl(1)", "こぶの大きさ", R},
      {Lbl7, "lbl(7)", "1", R},
      {Lbl8, "lbl(8)", "2", R},
      {Lbl10, "lbl(10)", "3", R},
      {LblRadius2, "lbl_Radius(2)", "99", L},
  };
  for (const Case& c : cases) {
    const ControlEntry& control = Control(c.id);
    // Members of a control array carry their index in the name, so Lbl4 reads "lbl(4)", while a
    // single control such as CmdOK has none.
    EXPECT_EQ(ControlDisplayName(control), c.name);
    EXPECT_EQ(control.text, c.text) << c.name;
    EXPECT_EQ(control.align, c.align) << c.name;
    // The colour has no column in the table because every control listed shares it; the two white
    // texts have their own test below.
    EXPECT_EQ(control.textColour, TextColour::ButtonText) << c.name;
  }
  EXPECT_EQ(kDialogCaption, "ぷるにもの設定");
  EXPECT_EQ(kDialogFontFace, "ＭＳ Ｐゴシック");
}

TEST(DialogLayout, CreditAndLinkAreWhiteAndTheLinkIsUnderlined) {
  const ControlEntry& credit = Control(ControlId::Lbl9);
  const ControlEntry& link = Control(ControlId::LblURL);
  // The version macro is a string literal joined to "Ver." at compile time, so the credit has to
  // follow when the version changes.
  EXPECT_TRUE(credit.text.ends_with("Ver." PURUNIMO_VERSION_TEXT));
  EXPECT_EQ(link.text, kHomePageAddress);
  EXPECT_EQ(credit.textColour, TextColour::White);
  EXPECT_EQ(link.textColour, TextColour::White);
  EXPECT_FALSE(credit.underline);
  EXPECT_TRUE(link.underline);
}

TEST(DialogLayout, ScrollBarRanges) {
  struct Case {
    ControlId id;
    int16_t minimum, maximum;
  };
  using enum ControlId;
  // The model falls back to the minimum for a stored value outside these limits, so changing one
  // also changes what the dialog shows and what OK writes for such a value.
  const Case cases[] = {{HSGridSize, 5, 40},
                        {HSFast, 10, 300},
                        {HSRadius0, 10, 50},
                        {HSRadius1, 10, 50},
                        {HSRadius2, 10, 50}};
  for (const Case& c : cases) {
    const ControlEntry& bar = Control(c.id);
    EXPECT_EQ(bar.kind, ControlKind::HScrollBar);
    EXPECT_EQ(bar.minimum, c.minimum) << ControlDisplayName(bar);
    EXPECT_EQ(bar.maximum, c.maximum) << ControlDisplayName(bar);
  }
}

TEST(DialogLayout, PanelsAndHiddenStrip) {
  const ControlEntry& backdrop = Control(ControlId::PicC);
  const ControlEntry& panel = Control(ControlId::PicB);
  const ControlEntry& strip = Control(ControlId::PicMbl);
  EXPECT_EQ(backdrop.pixels, (Rect{0, 0, 325, 385}));
  EXPECT_EQ(panel.pixels, (Rect{28, 48, 265, 233}));
  EXPECT_EQ(panel.parent, ControlId::PicC);
  EXPECT_EQ(panel.border, Border::Sunken3D);
  EXPECT_EQ(backdrop.border, Border::None);
  EXPECT_EQ(panel.background, (Rgb{128, 128, 128}));
  EXPECT_EQ(strip.pixels, (Rect{4, 400, 563, 21}));
  EXPECT_FALSE(strip.visible);
}

}  // namespace
}  // namespace purunimo
