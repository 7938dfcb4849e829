// SPDX-License-Identifier: MIT
// The one table of the hack's, the renderer's and the Wayland program's options, in groups:
// the saver's settings (every program), the window and frames (the X-only ones marked), the
// renderer's picture, the daemon's generic options that mean nothing here, and help. Parsing, the
// usage texts, the manual pages and the daemon's settings description are all read from it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "options/hack_options.h"

namespace purunimo {

enum class OptionKind {
  Flag,      // no value
  Number,    // a whole number from low to high
  Choice,    // a number from low to high, each with a name (choiceNames)
  Size,      // WxH, each from low to high
  Geometry,  // WxH, +X+Y or WxH+X+Y as X takes it; sizes from low to high
  Window,    // a window id, hex or decimal
  Text,      // a file name or any other word
};

// Which programs take an option.
inline constexpr unsigned kHackProgram = 1;
inline constexpr unsigned kRenderProgram = 2;
inline constexpr unsigned kWaylandProgram = 4;

struct OptionValue {
  int64_t number = 0;                // Number, Choice, Window
  int width = 0, height = 0;         // Size, Geometry (0: not given)
  std::optional<WindowPlace> place;  // Geometry
  std::string_view text;             // Text
};

// Why a settings file is not read ("it is a folder", or the system's reason), or nothing
// when it is a regular file within the settings store's bound that opens for reading.
std::optional<std::string> WhySettingsUnread(const std::filesystem::path& file);

// Applies a parsed value; an error only where the value's meaning fails (a file that
// cannot be read).
using ApplyOption = std::optional<OptionsError> (*)(HackOptions&, const OptionValue&);

// The option's control in the daemon's settings app; no id: not shown there.
struct XmlControl {
  std::string_view id, label, lowLabel = {}, highLabel = {};
  bool invert = false;     // the slider's high end is the low value (a delay shown as a rate)
  int64_t sliderHigh = 0;  // the slider's far end, when it stops short of the option's high
};

struct OptionEntry {
  std::string_view name;  // "grid": --grid and -grid
  OptionKind kind = OptionKind::Flag;
  std::string_view valueName = {};  // in the usage: N, WxH, ID, FILE
  std::string_view help;
  int64_t low = 0, high = 0;
  std::optional<int64_t> defaultValue = {};  // shown in the usage, the manual, the XML
  ApplyOption apply = nullptr;               // none: accepted and ignored
  XmlControl xml = {};
  std::span<const std::string_view> choiceNames = {};
  unsigned programs = 0;  // the programs that take it, where not all of its group's do
};

struct OptionGroup {
  std::string_view title;  // a heading in the usage and the manual page
  unsigned programs;       // kHackProgram, kRenderProgram or both
  std::span<const OptionEntry> entries;
};

std::span<const OptionGroup> OptionGroups();

inline bool TakenBy(const OptionGroup& group, const OptionEntry& entry, unsigned program) {
  return ((entry.programs ? entry.programs : group.programs) & program) != 0;
}

// Calls visit(entry) for each option of program, in the groups' order.
template <class Visit>
void ForEachOption(unsigned program, Visit visit) {
  for (const OptionGroup& group : OptionGroups()) {
    for (const OptionEntry& entry : group.entries) {
      if (TakenBy(group, entry, program)) visit(entry);
    }
  }
}

// The option of one of programs named name (as spelled without its dashes), or nullptr.
const OptionEntry* FindOption(std::string_view name, unsigned programs);

// "a whole number from 5 to 40", "0 (red), 1 (green) or 2 (blue)": what a value must be.
std::string ValueRange(const OptionEntry& entry);

// The help text with the range of a number and the default: one line of the usage.
std::string OptionSummary(const OptionEntry& entry);

}  // namespace purunimo
