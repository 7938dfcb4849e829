// SPDX-License-Identifier: MIT
// The settings dialog's layout table. Positions are the design twips; the pixel
// columns repeat them at 15 twips per pixel so either can be checked against the other.
#include "dialog_model/dialog_layout.h"

#include <array>
#include <cassert>

#include "dialog_model/credits.h"
#include "settings/setting_facts.h"

namespace purunimo {
namespace {

using enum ControlId;
using enum ControlKind;
constexpr Rgb kMidGrey{128, 128, 128};

// Pic_Mbl sizes itself to the 563 x 21 strip it holds.
constexpr int32_t kStripTwipsWidth = 563 * kTwipsPerPixel;
// The strip is 563 by 21 pixels, so at 15 twips per pixel these come to 8445 by 315 twips. The
// Pic_Mbl row writes its pixel size out by hand, so a strip of another size needs both these
// products and that row changed.
constexpr int32_t kStripTwipsHeight = 21 * kTwipsPerPixel;

// Builds a label row inside the panel, so the position counts from Pic_B. Fields left out keep
// their ControlEntry defaults: the label is visible, not underlined and in the system's button
// text colour. The row holds string views, not copies, so the characters behind words must live as
// long as the table does. The alignment matters beyond drawing: a right-aligned label keeps its
// right edge when the English layout resizes it.
constexpr ControlEntry PanelLabel(ControlId id, std::string_view name, int16_t index, Rect twips,
                                  Rect pixels, Words words, TextAlign align = TextAlign::Left) {
  // Designated initialisers must stand in the order ControlEntry declares its members, so a member
  // moved there has to move here and in the other two builders.
  return {.id = id,
          .name = name,
          .index = index,
          .kind = Label,
          .parent = PicB,
          .twips = twips,
          .pixels = pixels,
          .text = words.japanese,
          .englishText = words.english,
          .align = align};
}

// Words that read the same in both languages: numbers.
constexpr Words Same(std::string_view text) { return {text, text}; }

// Marks carry no text, so they add nothing to the characters the dialog's font must cover, and the
// English layout moves them without resizing them.
constexpr ControlEntry PanelImage(ControlId id, std::string_view name, int16_t index, Rect twips,
                                  Rect pixels) {
  return {.id = id,
          .name = name,
          .index = index,
          .kind = Image,
          .parent = PicB,
          .twips = twips,
          .pixels = pixels};
}

// The range has effects beyond the bar itself: DialogModel starts the bar at the minimum and
// refuses values outside the two limits, and the English layout makes the value label wide enough
// for the maximum.
constexpr ControlEntry PanelBar(ControlId id, std::string_view name, int16_t index, Rect twips,
                                Rect pixels, SettingRange range) {
  return {.id = id,
          .name = name,
          .index = index,
          .kind = HScrollBar,
          .parent = PicB,
          .twips = twips,
          .pixels = pixels,
          .minimum = range.minimum,
          .maximum = range.maximum};
}

constexpr auto kRight = TextAlign::Right;

// Rows must stand in the order of ControlId, because Control() uses the id as the index and does
// not look at the id field. Lbl4, for example, is enumerator 9 and so has to be the tenth row. A
// row too many fails to compile, but one too few leaves a value-initialised entry at the end.
// Positions count from the parent's client area. OK ends at 228 + 65 = 293 pixels, exactly where
// the panel ends at 28 + 265, and widening the dialog moves both by the same amount.
const std::array<ControlEntry, kControlCount> kControls = {{
    // The window's own children.
    {.id = PicC,
     .name = "Pic_C",
     .kind = PictureBox,
     .parent = kWindow,
     .twips = {0, 0, 4875, 5775},
     .pixels = {0, 0, 325, 385},
     .background = kMidGrey},
    {.id = PicB,
     .name = "Pic_B",
     .kind = PictureBox,
     .parent = PicC,
     .twips = {420, 720, 3975, 3495},
     .pixels = {28, 48, 265, 233},
     .border = Border::Sunken3D,
     .background = kMidGrey},
    {.id = CmdOK,
     .name = "Cmd_OK",
     .kind = CommandButton,
     .parent = PicC,
     .twips = {3420, 5040, 975, 375},
     .pixels = {228, 336, 65, 25},
     .text = "OK"},
    {.id = CmdCan,
     .name = "Cmd_Can",
     .kind = CommandButton,
     .parent = PicC,
     .twips = {2340, 5040, 1035, 375},
     .pixels = {156, 336, 69, 25},
     .text = "Cancel"},
    {.id = Lbl9,
     .name = "lbl",
     .index = 9,
     .kind = Label,
     .parent = PicC,
     .twips = {300, 4380, 2475, 195},
     .pixels = {20, 292, 165, 13},
     .text = kCreditLine,
     .textColour = TextColour::White},
    {.id = LblURL,
     .name = "lbl_URL",
     .kind = Label,
     .parent = PicC,
     .twips = {300, 4620, 3105, 195},
     .pixels = {20, 308, 207, 13},
     .text = kHomePageAddress,
     .textColour = TextColour::White,
     .underline = true},
    {.id = PicMbl,
     .name = "Pic_Mbl",
     .kind = PictureBox,
     .parent = kWindow,
     .twips = {60, 6000, kStripTwipsWidth, kStripTwipsHeight},
     .pixels = {4, 400, 563, 21},
     .visible = false},
    // The mark sources lie under Pic_C and are never seen.
    {.id = ImgRa0,
     .name = "Img_Ra",
     .index = 0,
     .kind = Image,
     .parent = kWindow,
     .twips = {0, 0, 180, 180},
     .pixels = {0, 0, 12, 12}},
    {.id = ImgRa1,
     .name = "Img_Ra",
     .index = 1,
     .kind = Image,
     .parent = kWindow,
     .twips = {0, 0, 180, 180},
     .pixels = {0, 0, 12, 12}},

    // The settings panel, row by row.
    PanelLabel(Lbl4, "lbl", 4, {1140, 240, 390, 195}, {76, 16, 26, 13}, kToneWords.label, kRight),
    PanelImage(ImgColor0, "Img_Color", 0, {1680, 240, 180, 180}, {112, 16, 12, 12}),
    PanelLabel(LblColor0, "lbl_Color", 0, {1920, 240, 195, 195}, {128, 16, 13, 13},
               kToneChoiceWords[0]),
    PanelImage(ImgColor1, "Img_Color", 1, {2340, 240, 180, 180}, {156, 16, 12, 12}),
    PanelLabel(LblColor1, "lbl_Color", 1, {2580, 240, 195, 195}, {172, 16, 13, 13},
               kToneChoiceWords[1]),
    PanelImage(ImgColor2, "Img_Color", 2, {3000, 240, 180, 180}, {200, 16, 12, 12}),
    PanelLabel(LblColor2, "lbl_Color", 2, {3240, 240, 195, 195}, {216, 16, 13, 13},
               kToneChoiceWords[2]),

    PanelLabel(Lbl5, "lbl", 5, {660, 660, 885, 195}, {44, 44, 59, 13}, kGridSizeWords.label,
               kRight),
    PanelBar(HSGridSize, "HS_GridSize", -1, {1680, 600, 1635, 255}, {112, 40, 109, 17},
             kGridSizeRange),
    PanelLabel(LblGridSize, "lbl_GridSize", -1, {3420, 660, 210, 195}, {228, 44, 14, 13},
               Same(kValuePlaceholder)),

    PanelImage(ImgFrame, "Img_Frame", -1, {1680, 1020, 180, 180}, {112, 68, 12, 12}),
    PanelLabel(LblFrame, "lbl_Frame", -1, {1980, 1020, 1335, 195}, {132, 68, 89, 13},
               kWireframeWords.label),

    PanelLabel(Lbl2, "lbl", 2, {1680, 1320, 375, 195}, {112, 88, 25, 13}, kRenderSpeedWords.low),
    PanelLabel(Lbl3, "lbl", 3, {2940, 1320, 375, 195}, {196, 88, 25, 13}, kRenderSpeedWords.high),
    PanelLabel(Lbl0, "lbl", 0, {420, 1620, 1080, 195}, {28, 108, 72, 13}, kRenderSpeedWords.label,
               kRight),
    PanelBar(HSFast, "HS_Fast", -1, {1680, 1560, 1635, 255}, {112, 104, 109, 17},
             kRenderSpeedRange),
    PanelLabel(LblFast, "lbl_Fast", -1, {3420, 1620, 210, 195}, {228, 108, 14, 13},
               Same(kValuePlaceholder)),

    PanelLabel(Lbl6, "lbl", 6, {1680, 1920, 525, 195}, {112, 128, 35, 13}, kSmallWords),
    PanelLabel(Lbl11, "lbl", 11, {2760, 1920, 540, 195}, {184, 128, 36, 13}, kLargeWords),
    PanelLabel(Lbl1, "lbl", 1, {300, 2220, 1050, 195}, {20, 148, 70, 13}, kLumpSizesCaption,
               kRight),
    PanelLabel(Lbl7, "lbl", 7, {1500, 2220, 105, 195}, {100, 148, 7, 13}, Same("1"), kRight),
    PanelLabel(Lbl8, "lbl", 8, {1500, 2580, 105, 195}, {100, 172, 7, 13}, Same("2"), kRight),
    PanelLabel(Lbl10, "lbl", 10, {1500, 2940, 105, 195}, {100, 196, 7, 13}, Same("3"), kRight),
    PanelBar(HSRadius0, "HS_Radius", 0, {1680, 2160, 1635, 255}, {112, 144, 109, 17},
             kLumpSizeRange),
    PanelBar(HSRadius1, "HS_Radius", 1, {1680, 2520, 1635, 255}, {112, 168, 109, 17},
             kLumpSizeRange),
    PanelBar(HSRadius2, "HS_Radius", 2, {1680, 2880, 1635, 255}, {112, 192, 109, 17},
             kLumpSizeRange),
    PanelLabel(LblRadius0, "lbl_Radius", 0, {3420, 2220, 210, 195}, {228, 148, 14, 13},
               Same(kValuePlaceholder)),
    PanelLabel(LblRadius1, "lbl_Radius", 1, {3420, 2580, 210, 195}, {228, 172, 14, 13},
               Same(kValuePlaceholder)),
    PanelLabel(LblRadius2, "lbl_Radius", 2, {3420, 2940, 210, 195}, {228, 196, 14, 13},
               Same(kValuePlaceholder)),
}};

}  // namespace

// The span views the one static table, so it stays valid for the whole run. Walking it visits the
// controls in ControlId order, which puts parents before their children.
std::span<const ControlEntry> DialogControls() { return kControls; }

const ControlEntry& Control(ControlId id) {
  // kWindow has the same value as kCount, one past the last row, so a walk up through the parents
  // must stop at kWindow before calling this. The assert is gone when NDEBUG is defined, so
  // callers have to keep to the rule themselves.
  assert(id < ControlId::kCount && "Control() takes a control, not the window");
  return kControls[static_cast<size_t>(id)];
}

Rect PixelsAtDpi(const ControlEntry& control, int dpi) {
  // Works from the twips so that no rounded pixel value is scaled again. HS_GridSize's 1635 twips
  // give 109 pixels at 96 dpi and 218 at 192. The pixels column is not read here, so changing that
  // column alone moves nothing.
  const Rect& t = control.twips;
  return {TwipsToPixelsAtDpi(t.left, dpi), TwipsToPixelsAtDpi(t.top, dpi),
          TwipsToPixelsAtDpi(t.width, dpi), TwipsToPixelsAtDpi(t.height, dpi)};
}

std::string ControlDisplayName(const ControlEntry& control) {
  std::string name(control.name);
  // Element 0 is a real array element, so it gets its suffix too: HS_Radius with index 0 becomes
  // "HS_Radius(0)", while Cmd_OK has the default -1 and stays bare. Without the index, Lbl0 and
  // Lbl11 would both read "lbl".
  if (control.index >= 0) name += "(" + std::to_string(control.index) + ")";
  return name;
}

}  // namespace purunimo
