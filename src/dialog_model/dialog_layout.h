// SPDX-License-Identifier: MIT
// The settings dialog's controls as data: names, kinds, parents, design positions in
// twips and pixels, texts, alignment and colours. The Win32 dialog builds itself from it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/units.h"
#include "settings/setting_words.h"

namespace purunimo {

inline constexpr std::string_view kDialogName = "Purunimo_P";
// Also the marker the single-instance test looks for: keep these exact characters.
inline constexpr std::string_view kDialogCaption = "ぷるにもの設定";
inline constexpr std::string_view kDialogFontFace = "ＭＳ Ｐゴシック";
inline constexpr double kDialogFontPoints = 9.75;
inline constexpr int kDialogFontCharset = 128;  // Shift-JIS
// What the value labels hold until loading replaces it.
inline constexpr std::string_view kValuePlaceholder = "99";

enum class ControlKind : uint8_t { PictureBox, CommandButton, Label, Image, HScrollBar };

// Every control, in the order of the layout table. kWindow stands for the dialog itself
// as a parent and is not a control.
enum class ControlId : uint8_t {
  PicC,
  PicB,
  CmdOK,
  CmdCan,
  Lbl9,
  LblURL,
  PicMbl,
  ImgRa0,
  ImgRa1,
  Lbl4,
  ImgColor0,
  LblColor0,
  ImgColor1,
  LblColor1,
  ImgColor2,
  LblColor2,
  Lbl5,
  HSGridSize,
  LblGridSize,
  ImgFrame,
  LblFrame,
  Lbl2,
  Lbl3,
  Lbl0,
  HSFast,
  LblFast,
  Lbl6,
  Lbl11,
  Lbl1,
  Lbl7,
  Lbl8,
  Lbl10,
  HSRadius0,
  HSRadius1,
  HSRadius2,
  LblRadius0,
  LblRadius1,
  LblRadius2,
  kCount,
  kWindow = kCount,
};
inline constexpr int kControlCount = static_cast<int>(ControlId::kCount);

enum class TextAlign : uint8_t { Left, Right };
enum class TextColour : uint8_t { ButtonText, White };  // ButtonText: the system's colour
enum class Border : uint8_t { None, Sunken3D };

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct Rect {
  int32_t left = 0, top = 0, width = 0, height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct ControlEntry {
  ControlId id;
  std::string_view name;  // the control's name; arrays share it and differ by index
  int16_t index = -1;     // element index of a control array, -1 for a single control
  ControlKind kind;
  ControlId parent;
  Rect twips;                  // design position and size, relative to the parent's client area
  Rect pixels;                 // the same at kTwipsPerPixel
  std::string_view text = {};  // UTF-8 caption or label text: the design's, in Japanese
  std::string_view englishText = {};  // the text in English, where it differs
  TextAlign align = TextAlign::Left;
  TextColour textColour = TextColour::ButtonText;
  bool underline = false;
  bool visible = true;
  // Picture boxes: pixel scale and a persistent drawing surface throughout.
  Border border = Border::None;
  Rgb background = {};
  // Scroll bars step by 1 for arrows and trough; their design value is the minimum.
  int16_t minimum = 0, maximum = 0;
};

// All controls, indexed by ControlId.
std::span<const ControlEntry> DialogControls();
const ControlEntry& Control(ControlId id);

// A control's place in pixels at a screen density: its design twips, each value on its
// own (left, top, width, height) by TwipsToPixelsAtDpi. At 96 dpi, the pixel column.
Rect PixelsAtDpi(const ControlEntry& control, int dpi);

// What a control shows in a user interface of this language.
constexpr std::string_view TextIn(const ControlEntry& control, Language language) {
  return language == Language::kEnglish && !control.englishText.empty() ? control.englishText
                                                                        : control.text;
}

// "lbl(4)" for array elements, the bare name otherwise.
std::string ControlDisplayName(const ControlEntry& control);

}  // namespace purunimo
