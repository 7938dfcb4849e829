// The one table of the hack's and the renderer's options. Parsing, the usage texts and the
// daemon's settings description are all read from it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "hack/hack_options.h"

namespace purunimo {

enum class OptionKind {
  Flag,    // no value
  Number,  // a whole number from low to high
  Choice,  // a number from low to high, each with a name (choiceNames)
  Size,    // WxH, each from low to high
  Window,  // a window id, hex or decimal
  Text,    // a file name
};

// Which programs take an option.
inline constexpr unsigned kHackProgram = 1;
inline constexpr unsigned kRenderProgram = 2;

struct OptionValue {
  int64_t number = 0;         // Number, Choice, Window
  int width = 0, height = 0;  // Size
  std::string_view text;      // Text
};

struct OptionEntry {
  std::string_view name;  // "grid": --grid and -grid
  OptionKind kind;
  unsigned programs;
  std::string_view valueName;  // in the usage: N, WxH, ID, FILE
  std::string_view help;
  int64_t low = 0, high = 0;
  // Applies a parsed value; an error only where the value's meaning fails (a file that
  // cannot be read).
  std::optional<OptionsError> (*apply)(HackOptions&, const OptionValue&) = nullptr;
  // The default shown in the usage and the settings description (Number, Choice).
  int64_t (*defaultOf)(const HackOptions&) = nullptr;
  // In the settings description: an id (none: not described), a label, the slider's ends.
  std::string_view xmlId = {}, xmlLabel = {}, lowLabel = {}, highLabel = {};
  std::span<const std::string_view> choiceNames = {};
};

std::span<const OptionEntry> OptionTable();

}  // namespace purunimo
