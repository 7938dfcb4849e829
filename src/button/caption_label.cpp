// SPDX-License-Identifier: MIT
// Caption label defaults and the colour numbers it accepts.
#include "button/caption_label.h"

namespace purunimo {

CaptionFont DefaultCaptionFont() {
  CaptionFont font;
  font.name = "ＭＳ Ｐゴシック";
  font.size = 9.75;
  font.charset = 128;
  font.weight = 400;
  return font;
}

bool IsValidColourNumber(uint32_t value) {
  constexpr uint32_t kSystemFlag = 0x80000000u;
  constexpr uint32_t kLastSystemColour = 30;  // COLOR_MENUBAR
  if ((value & 0xFF000000u) == 0) return true;
  return (value & 0xFFFFFF00u) == kSystemFlag && (value & 0xFFu) <= kLastSystemColour;
}

bool CaptionLabel::SetColour(uint32_t value) {
  if (!IsValidColourNumber(value)) return false;
  colour = value;
  return true;
}

}  // namespace purunimo
