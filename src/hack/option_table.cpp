// The options with the settings dialog's ranges and the settings' defaults.
#include "hack/option_table.h"

#include <array>
#include <fstream>
#include <system_error>

namespace purunimo {
namespace {

using Result = std::optional<OptionsError>;

// Describes each command-line option as one row: its kind, its programs, its range, and a function
// that writes the parsed value into HackOptions. Rows with a default to show also carry a getter
// that reads it back from a HackOptions. The functions cast without checking, so a value must be
// held to its row's low and high before apply is called. They all write into the same record, so
// the order of the calls decides which of two options for one field wins.
constexpr std::array<std::string_view, 3> kToneNames = {"red", "green", "blue"};

Result ReadSettingsFile(HackOptions& o, const OptionValue& v) {
  // The false below is showUsage: an unreadable file is not a mistake in the command line's form,
  // so the usage is left out, while the exit status keeps its default of 2.
  const std::filesystem::path file(v.text);
  // A regular file only: opening a pipe nobody writes to would wait for ever.
  std::error_code error;
  std::ifstream probe;
  // With the error argument a missing or unreachable file gives false instead of throwing; the
  // probe then stays closed and the test below reports it. Links are followed, so a link to a
  // regular file passes.
  if (std::filesystem::is_regular_file(file, error)) probe.open(file, std::ios::binary);
  if (!probe.is_open()) {
    return OptionsError{"cannot read the settings file " + Quoted(v.text), false};
  }
  // The saver reads into a record that is zero at start: a key that does not convert gives
  // 0 there, not whatever an earlier option set.
  Settings fromFile;
  LoadSettings(fromFile, file);
  // Replaces the whole record, so "--grid 20 --settings F" ends with F's grid, while "--settings F
  // --grid 20" keeps 20.
  o.settings = fromFile;
  return std::nullopt;
}

// Setters and getters of the settings the options change.
template <int16_t Settings::*Field>
Result SetSetting(HackOptions& o, const OptionValue& v) {
  // Loses nothing for the rows that use it: their highest bound is 300, well inside 16 bits.
  o.settings.*Field = static_cast<int16_t>(v.number);
  return std::nullopt;
}
template <int16_t Settings::*Field>
int64_t SettingOf(const HackOptions& o) {
  return o.settings.*Field;
}
template <int Lump>
Result SetLumpSize(HackOptions& o, const OptionValue& v) {
  // Stays in hundredths, undivided: "--size1 30" stores 30.0f. Lump counts from 0, so size1 is
  // LumpSize[0].
  o.settings.LumpSize[Lump] = static_cast<float>(v.number);
  return std::nullopt;
}
template <int Lump>
int64_t LumpSizeOf(const HackOptions& o) {
  // The cast drops a fraction: a size of 30.5 would read back as 30.
  return static_cast<int64_t>(o.settings.LumpSize[Lump]);
}

// The fields follow OptionEntry's order, and those left off at a row's end take its defaults: no
// getter, no xmlId and so no place in the settings description. The lambdas capture nothing, which
// lets them convert to the plain function pointers the entry holds.
constexpr OptionEntry kOptions[] = {
    {"root", OptionKind::Flag, kHackProgram, "",
     "draw into $XSCREENSAVER_WINDOW, else the root window", 0, 0,
     [](HackOptions& o, const OptionValue&) -> Result {
       // Leaves an earlier --window-id in force; a later one overwrites Root by itself, so the
       // window id wins in both orders.
       if (o.target != HackTarget::WindowId) o.target = HackTarget::Root;
       return std::nullopt;
     }},
    {"window-id", OptionKind::Window, kHackProgram, "ID",
     "draw into the window ID (hex 0x... or decimal)", 1, 0xFFFFFFFF,
     [](HackOptions& o, const OptionValue& v) -> Result {
       o.target = HackTarget::WindowId;
       // The row's upper bound 0xFFFFFFFF just fits 32 unsigned bits; number is 64 bits wide and
       // so holds it without a sign problem.
       o.windowId = static_cast<uint32_t>(v.number);
       return std::nullopt;
     }},
    {"geometry", OptionKind::Size, kHackProgram, "WxH", "size of its own window (default 1024x768)",
     1, 16384,
     [](HackOptions& o, const OptionValue& v) -> Result {
       // Writes the same fields as --size below; the two rows belong to different programs, so
       // they never meet on one command line.
       o.width = v.width;
       o.height = v.height;
       return std::nullopt;
     }},
    {"settings", OptionKind::Text, kHackProgram | kRenderProgram, "FILE",
     "all seven settings from a Windows settings file; later options win", 0, 0, ReadSettingsFile},
    {"tone", OptionKind::Choice, kHackProgram | kRenderProgram, "N",
     "colour tone: 0 red, 1 green, 2 blue", 0, 2, SetSetting<&Settings::ColorTone>,
     SettingOf<&Settings::ColorTone>, "tone", "Colour tone", "", "", kToneNames},
    {"grid", OptionKind::Number, kHackProgram | kRenderProgram, "N", "lattice cells per axis", 5,
     40, SetSetting<&Settings::GridSize>, SettingOf<&Settings::GridSize>, "grid", "Grid size",
     "Coarse", "Fine"},
    {"speed", OptionKind::Number, kHackProgram | kRenderProgram, "N",
     "animation time step per frame", 10, 300, SetSetting<&Settings::RenderSpeed>,
     SettingOf<&Settings::RenderSpeed>, "speed", "Rendering speed", "Slow", "Fast"},
    {"size1", OptionKind::Number, kHackProgram | kRenderProgram, "N",
     "radius of lump 1 in hundredths", 10, 50, SetLumpSize<0>, LumpSizeOf<0>, "size1",
     "Size of lump 1", "Small", "Large"},
    {"size2", OptionKind::Number, kHackProgram | kRenderProgram, "N", "radius of lump 2", 10, 50,
     SetLumpSize<1>, LumpSizeOf<1>, "size2", "Size of lump 2", "Small", "Large"},
    {"size3", OptionKind::Number, kHackProgram | kRenderProgram, "N", "radius of lump 3", 10, 50,
     SetLumpSize<2>, LumpSizeOf<2>, "size3", "Size of lump 3", "Small", "Large"},
    {"wireframe", OptionKind::Flag, kHackProgram | kRenderProgram, "", "draw the surface as lines",
     0, 0,
     [](HackOptions& o, const OptionValue&) -> Result {
       o.settings.Wireframe = 1;
       return std::nullopt;
     },
     nullptr, "wire", "Wireframe"},
    {"no-wireframe", OptionKind::Flag, kHackProgram | kRenderProgram, "",
     "draw the surface filled (the default)", 0, 0,
     [](HackOptions& o, const OptionValue&) -> Result {
       // Needed although filled is the default: it undoes a wireframe setting that an earlier
       // --settings or --wireframe brought in.
       o.settings.Wireframe = 0;
       return std::nullopt;
     }},
    {"fps", OptionKind::Flag, kHackProgram, "",
     "show frames per second and triangles per frame in a corner", 0, 0,
     [](HackOptions& o, const OptionValue&) -> Result {
       o.fps = true;
       return std::nullopt;
     },
     nullptr, "showfps", "Show frame rate"},
    {"out", OptionKind::Text, kRenderProgram, "FILE",
     "the PNG to write (an animated PNG when --frames is above 1); required", 0, 0,
     [](HackOptions& o, const OptionValue& v) -> Result {
       // Copied because v.text is only a view, while the options keep the name in a string of
       // their own.
       o.out = std::string(v.text);
       return std::nullopt;
     }},
    {"size", OptionKind::Size, kRenderProgram, "WxH", "size of the picture (default 1024x768)", 1,
     8192,
     [](HackOptions& o, const OptionValue& v) -> Result {
       o.width = v.width;
       o.height = v.height;
       return std::nullopt;
     }},
    {"time", OptionKind::Number, kRenderProgram, "T",
     "animation time of the (first) frame; the saver's first frame has one speed step", INT32_MIN,
     INT32_MAX,
     [](HackOptions& o, const OptionValue& v) -> Result {
       // The row allows the full 32-bit range, so negative times are accepted and the cast is
       // exact.
       o.time = static_cast<int32_t>(v.number);
       return std::nullopt;
     },
     [](const HackOptions& o) -> int64_t { return o.time; }},
    {"frames", OptionKind::Number, kRenderProgram, "N",
     "frames of an animation, each one speed step after the one before", 1, 1000,
     [](HackOptions& o, const OptionValue& v) -> Result {
       o.frames = static_cast<int>(v.number);
       return std::nullopt;
     },
     [](const HackOptions& o) -> int64_t { return o.frames; }},
    {"frame-rate", OptionKind::Number, kRenderProgram, "F", "frames per second of the animation", 1,
     100,
     [](HackOptions& o, const OptionValue& v) -> Result {
       o.frameRate = static_cast<int>(v.number);
       return std::nullopt;
     },
     [](const HackOptions& o) -> int64_t { return o.frameRate; }},
    {"help", OptionKind::Flag, kHackProgram | kRenderProgram, "", "print this text and end", 0, 0,
     [](HackOptions& o, const OptionValue&) -> Result {
       // Only sets the flag; EndAfterOptions acts on it once parsing is over.
       o.help = true;
       return std::nullopt;
     }},
};

}  // namespace

// The array has static storage, so the span and the pointers in it stay valid for the whole run.
std::span<const OptionEntry> OptionTable() { return kOptions; }

}  // namespace purunimo
