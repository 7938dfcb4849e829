// SPDX-License-Identifier: MIT
// The caption label of the button: its text, shared font object, colour and enabled
// look. The Windows control draws it; the portable control decides what it shows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace purunimo {

struct CaptionFont {
  std::string name;  // UTF-8
  double size = 0;   // points
  int16_t charset = 0;
  int16_t weight = 400;
  bool italic = false;
  bool underline = false;
  bool strikethrough = false;

  bool operator==(const CaptionFont&) const = default;
};

using FontRef = std::shared_ptr<CaptionFont>;

// The control's own font: "ＭＳ Ｐゴシック" 9.75 pt, Shift-JIS, normal weight.
CaptionFont DefaultCaptionFont();

struct CaptionLabel {
  std::string text = "Command";
  FontRef font;
  uint32_t colour = 0;  // 0x00BBGGRR, or 0x800000nn for a system colour
  bool enabled = true;

  // Rejects colour numbers the toolkit cannot show (neither RGB nor a system colour
  // index), leaving the colour as it was.
  bool SetColour(uint32_t value);
};

bool IsValidColourNumber(uint32_t value);

}  // namespace purunimo
