// SPDX-License-Identifier: MIT
// The words the settings are shown with, in Japanese and in English, kept once: the Windows
// dialog shows them in the user interface's language, the page in the browser's, and the
// option table takes the English ones for the daemon's settings.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace purunimo {

enum class Language : uint8_t { kJapanese, kEnglish };

struct Words {
  std::string_view japanese, english;

  constexpr std::string_view In(Language language) const {
    return language == Language::kJapanese ? japanese : english;
  }
};

// One setting's words: its name where it stands on its own, the ends of its bar (none for
// a choice or a mark) and its choices (none for a number or a mark).
struct SettingWords {
  std::string_view name;  // the option's name: "grid", "size1"
  Words label;
  Words low = {}, high = {};
  std::span<const Words> choices = {};
};

// The Japanese words are the dialog's own, byte for byte, half-width katakana included.
inline constexpr std::array<Words, 3> kToneChoiceWords = {
    {{"赤", "Red"}, {"緑", "Green"}, {"青", "Blue"}}};
inline constexpr Words kSmallWords{"小さい", "Small"};
inline constexpr Words kLargeWords{"大きい", "Large"};

inline constexpr SettingWords kToneWords{
    .name = "tone", .label = {"色調", "Colour tone"}, .choices = kToneChoiceWords};
// The dialog shows no ends for the grid size; the page does.
inline constexpr SettingWords kGridSizeWords{.name = "grid",
                                             .label = {"ｸﾞﾘｯﾄﾞｻｲｽﾞ", "Grid size"},
                                             .low = {"粗い", "Coarse"},
                                             .high = {"細かい", "Fine"}};
inline constexpr SettingWords kWireframeWords{.name = "wireframe",
                                              .label = {"ﾜｲﾔｰﾌﾚｰﾑ表示", "Wireframe"}};
inline constexpr SettingWords kRenderSpeedWords{.name = "speed",
                                                .label = {"ﾚﾝﾀﾞﾘﾝｸﾞ速度", "Rendering speed"},
                                                .low = {"遅い", "Slow"},
                                                .high = {"速い", "Fast"}};
inline constexpr std::array<SettingWords, 3> kLumpSizeWords = {{
    {.name = "size1",
     .label = {"こぶの大きさ 1", "Size of lump 1"},
     .low = kSmallWords,
     .high = kLargeWords},
    {.name = "size2",
     .label = {"こぶの大きさ 2", "Size of lump 2"},
     .low = kSmallWords,
     .high = kLargeWords},
    {.name = "size3",
     .label = {"こぶの大きさ 3", "Size of lump 3"},
     .low = kSmallWords,
     .high = kLargeWords},
}};
// The dialog's one caption for the three lump-size bars, which it numbers beside them.
inline constexpr Words kLumpSizesCaption{"こぶの大きさ", "Lump size"};

}  // namespace purunimo
