// SPDX-License-Identifier: MIT
// Each setting's facts kept once: the defaults that a missing key gives, the ranges that the
// dialog's bars and the Linux options accept, and the tone's background colour.
#pragma once

#include <cstdint>
#include <optional>

#include "settings/settings.h"

namespace purunimo {

// What LoadSettings gives for a file without any of the seven keys.
inline constexpr Settings kDefaultSettings{.ColorTone = 1,
                                           .GridSize = 31,
                                           .Wireframe = 0,
                                           .RenderSpeed = 100,
                                           .LumpSize = {30.0f, 22.0f, 25.0f}};

struct SettingRange {
  int16_t minimum;
  int16_t maximum;
};

inline constexpr SettingRange kColorToneRange{0, 2};
inline constexpr SettingRange kGridSizeRange{5, 40};
inline constexpr SettingRange kRenderSpeedRange{10, 300};
inline constexpr SettingRange kLumpSizeRange{10, 50};  // hundredths of a model unit

struct ToneRgb {
  uint8_t r, g, b;
};

// The background behind the lumps; nothing for a tone outside 0 to 2, where the GL keeps
// its own black and a window shows kNoToneWindowColour.
constexpr std::optional<ToneRgb> ToneBackground(int16_t tone) {
  switch (tone) {
    case 0:
      return ToneRgb{255, 0, 0};
    case 1:
      return ToneRgb{0, 255, 0};
    case 2:
      return ToneRgb{0, 0, 255};
    default:
      return std::nullopt;
  }
}

inline constexpr ToneRgb kNoToneWindowColour{128, 128, 128};

}  // namespace purunimo
