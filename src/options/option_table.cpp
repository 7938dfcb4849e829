// SPDX-License-Identifier: MIT
// The options, with the settings' defaults and the dialog's ranges from the settings layer.
#include "options/option_table.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <system_error>

#include "settings/ini_file.h"
#include "settings/setting_words.h"

namespace purunimo {
namespace {

using Result = std::optional<OptionsError>;

// The position is the value: settings_xml.cpp numbers the names from the entry's low upwards, and
// uses them as the ids of the choices. A new tone therefore goes where its number puts it, and the
// range must grow with it.
constexpr std::array<std::string_view, 3> kToneNames = {"red", "green", "blue"};

// Replaces all the settings at once, so the place on the command line counts: "--grid 20
// --settings f" ends with the grid of f, "--settings f --grid 20" with 20. When the file is
// refused, o is left as it was.
Result ReadSettingsFile(HackOptions& o, const OptionValue& v) {
  const std::filesystem::path file(v.text);
  // Asked before loading, because LoadSettings hands back nothing here that would tell an
  // unreadable file from one that holds the defaults.
  if (const auto why = WhySettingsUnread(file)) {
    return OptionsError{"cannot read the settings file " + Quoted(v.text) + ": " + *why, false};
  }
  // The saver reads into a record that is zero at start: a key that does not convert gives
  // 0 there, not whatever an earlier option set.
  Settings fromFile;
  LoadSettings(fromFile, file);
  o.settings = fromFile;
  // Set only after a successful load. It records that a file was named, which the settings
  // themselves cannot show.
  o.settingsFileGiven = true;
  return std::nullopt;
}

// The field is a template argument, so each instance is a plain function with the signature of
// ApplyOption, and the constexpr table can hold its address.
template <int16_t Settings::*Field>
Result SetSetting(HackOptions& o, const OptionValue& v) {
  // Nothing is checked here: the cast keeps the value only if it was held to the entry's low and
  // high beforehand, and those must fit an int16_t.
  o.settings.*Field = static_cast<int16_t>(v.number);
  return std::nullopt;
}

template <int Lump>
Result SetLumpSize(HackOptions& o, const OptionValue& v) {
  // The number is stored as typed, in hundredths, with no division: 30 becomes 30.0f.
  o.settings.LumpSize[Lump] = static_cast<float>(v.number);
  return std::nullopt;
}

// The value is ignored, since both wireframe options are flags; of --wireframe and --no-wireframe,
// the one applied last stands.
template <int16_t Wireframe>
Result SetWireframe(HackOptions& o, const OptionValue&) {
  o.settings.Wireframe = Wireframe;
  return std::nullopt;
}

// A given window wins over every other target, whatever the order.
template <HackTarget Target>
Result SetTarget(HackOptions& o, const OptionValue&) {
  // Among the other targets the last one applied stands: --root and then --fullscreen gives
  // FullScreen.
  if (o.target != HackTarget::WindowId) o.target = Target;
  return std::nullopt;
}

// Sets the target without a condition, which together with the test in SetTarget makes the order
// irrelevant. The entry's range, 1 to 0xFFFFFFFF, fits the uint32_t exactly.
Result SetWindowId(HackOptions& o, const OptionValue& v) {
  o.target = HackTarget::WindowId;
  o.windowId = static_cast<uint32_t>(v.number);
  return std::nullopt;
}

Result SetSize(HackOptions& o, const OptionValue& v) {
  o.width = v.width;
  o.height = v.height;
  return std::nullopt;
}

// Either half may be absent, and then keeps what it had: "+10+20" moves the window and leaves its
// size, "800x600" does the reverse. A width of 0 can mean "not given" because the entry's lowest
// size is 1.
Result SetGeometry(HackOptions& o, const OptionValue& v) {
  if (v.width) SetSize(o, v);
  if (v.place) o.place = v.place;
  return std::nullopt;
}

template <bool On>
Result SetFps(HackOptions& o, const OptionValue&) {
  o.fps = On;
  return std::nullopt;
}

template <int HackOptions::*Field>
Result SetInt(HackOptions& o, const OptionValue& v) {
  o.*Field = static_cast<int>(v.number);
  return std::nullopt;
}

template <bool HackOptions::*Field>
Result SetTrue(HackOptions& o, const OptionValue&) {
  o.*Field = true;
  return std::nullopt;
}

template <std::string HackOptions::*Field>
Result SetText(HackOptions& o, const OptionValue& v) {
  // v.text is only a view, so the option keeps a string of its own.
  o.*Field = std::string(v.text);
  return std::nullopt;
}

Result SetTime(HackOptions& o, const OptionValue& v) {
  // The entry's range is that of int32_t, so the cast keeps every value within it, negative ones
  // too.
  o.time = static_cast<int32_t>(v.number);
  return std::nullopt;
}

// The sizes are floats but the table shows whole numbers; a default with a fraction would be cut
// off here and shown wrongly in the usage, the manual and the XML.
constexpr int64_t LumpDefault(int lump) { return int64_t(kDefaultSettings.LumpSize[lump]); }

// A setting's slider in the daemon's settings, in the words the dialog and the page use.
constexpr XmlControl Slider(std::string_view id, const SettingWords& words) {
  // The views point into words, which must therefore live as long as the table. sliderHigh stays
  // 0, so the slider runs to the entry's own high.
  return {.id = id,
          .label = words.label.english,
          .lowLabel = words.low.english,
          .highLabel = words.high.english};
}

// An entry without a kind is a flag, and one without an xml id does not appear in the daemon's
// app, as with "settings" and "no-wireframe". The ids are what settings_xml.cpp places its
// controls by, so renaming one moves its control to the last row. A Number with an xml id needs a
// defaultValue, which is read there without a test.
constexpr OptionEntry kSettingOptions[] = {
    {.name = "settings",
     .kind = OptionKind::Text,
     .valueName = "FILE",
     .help = "all seven settings from a Windows settings file; later options win",
     .apply = ReadSettingsFile},
    {.name = "tone",
     .kind = OptionKind::Choice,
     .valueName = "N",
     .help = "colour tone: 0 red, 1 green, 2 blue",
     .low = kColorToneRange.minimum,
     .high = kColorToneRange.maximum,
     .defaultValue = kDefaultSettings.ColorTone,
     .apply = SetSetting<&Settings::ColorTone>,
     .xml = {.id = "tone", .label = kToneWords.label.english},
     .choiceNames = kToneNames},
    {.name = "grid",
     .kind = OptionKind::Number,
     .valueName = "N",
     .help = "lattice cells per axis",
     .low = kGridSizeRange.minimum,
     .high = kGridSizeRange.maximum,
     .defaultValue = kDefaultSettings.GridSize,
     .apply = SetSetting<&Settings::GridSize>,
     .xml = Slider("grid", kGridSizeWords)},
    {.name = "speed",
     .kind = OptionKind::Number,
     .valueName = "N",
     .help = "animation time step per frame",
     .low = kRenderSpeedRange.minimum,
     .high = kRenderSpeedRange.maximum,
     .defaultValue = kDefaultSettings.RenderSpeed,
     .apply = SetSetting<&Settings::RenderSpeed>,
     .xml = Slider("speed", kRenderSpeedWords)},
    {.name = "size1",
     .kind = OptionKind::Number,
     .valueName = "N",
     .help = "radius of lump 1 in hundredths",
     .low = kLumpSizeRange.minimum,
     .high = kLumpSizeRange.maximum,
     .defaultValue = LumpDefault(0),
     .apply = SetLumpSize<0>,
     .xml = Slider("size1", kLumpSizeWords[0])},
    {.name = "size2",
     .kind = OptionKind::Number,
     .valueName = "N",
     .help = "radius of lump 2",
     .low = kLumpSizeRange.minimum,
     .high = kLumpSizeRange.maximum,
     .defaultValue = LumpDefault(1),
     .apply = SetLumpSize<1>,
     .xml = Slider("size2", kLumpSizeWords[1])},
    {.name = "size3",
     .kind = OptionKind::Number,
     .valueName = "N",
     .help = "radius of lump 3",
     .low = kLumpSizeRange.minimum,
     .high = kLumpSizeRange.maximum,
     .defaultValue = LumpDefault(2),
     .apply = SetLumpSize<2>,
     .xml = Slider("size3", kLumpSizeWords[2])},
    {.name = "wireframe",
     .help = "draw the surface as lines",
     .apply = SetWireframe<1>,
     .xml = {.id = "wire", .label = kWireframeWords.label.english}},
    {.name = "no-wireframe",
     .help = "draw the surface filled (the default)",
     .apply = SetWireframe<0>},
};

// Entries marked kHackProgram are for X alone; "delay", "fps" and "no-fps" carry no mask and so
// follow the group, which takes in the Wayland program. The delay's slider stops at 100000 while
// the command line takes up to 10000000, and it is inverted, since a longer delay is a lower frame
// rate.
constexpr OptionEntry kHackOptions[] = {
    {.name = "root",
     .help = "draw into $XSCREENSAVER_WINDOW, else the root window",
     .apply = SetTarget<HackTarget::Root>,
     .programs = kHackProgram},
    {.name = "window-id",
     .kind = OptionKind::Window,
     .valueName = "ID",
     .help = "draw into the window ID (hex 0x... or decimal)",
     .low = 1,
     .high = 0xFFFFFFFF,
     .apply = SetWindowId,
     .programs = kHackProgram},
    {.name = "window",
     .help = "draw into a window of its own (the default)",
     .apply = SetTarget<HackTarget::OwnWindow>,
     .programs = kHackProgram},
    {.name = "fullscreen",
     .help = "one window over every monitor; any key or mouse button ends it",
     .apply = SetTarget<HackTarget::FullScreen>,
     .programs = kHackProgram},
    {.name = "geometry",
     .kind = OptionKind::Geometry,
     .valueName = "WxH+X+Y",
     .help = "size and place of its own window (default 1024x768)",
     .low = 1,
     .high = 16384,
     .apply = SetGeometry,
     .programs = kHackProgram},
    {.name = "display",
     .kind = OptionKind::Text,
     .valueName = "NAME",
     .help = "the X display to draw on (default $DISPLAY)",
     .apply = SetText<&HackOptions::display>,
     .programs = kHackProgram},
    {.name = "delay",
     .kind = OptionKind::Number,
     .valueName = "US",
     .help = "least microseconds from one frame's start to the next's; 0: no wait",
     .low = 0,
     .high = 10000000,
     .defaultValue = kDefaultDelayMicroseconds,
     .apply = SetInt<&HackOptions::delayMicroseconds>,
     .xml = {.id = "delay",
             .label = "Frame rate",
             .lowLabel = "Low",
             .highLabel = "High",
             .invert = true,
             .sliderHigh = 100000}},  // a tenth of a second, as the daemon's hacks have it
    {.name = "fps",
     .help = "show frames per second and triangles per frame in a corner",
     .apply = SetFps<true>,
     .xml = {.id = "showfps", .label = "Show frame rate"}},
    {.name = "no-fps", .help = "do not show them (the default)", .apply = SetFps<false>},
};

// There is no defaultValue, so no default is there to be shown. The low of 1 keeps 0 from being
// given as an idle time.
constexpr OptionEntry kIdleOptions[] = {
    {.name = "idle",
     .kind = OptionKind::Number,
     .valueName = "S",
     .help = "keep running: show the saver after S seconds without input, hide it at the "
             "next input, again and again",
     .low = 1,
     .high = 86400,
     .apply = SetInt<&HackOptions::idleSeconds>},
};

// What every hack of the daemon takes on its command line; here it changes nothing.
constexpr OptionEntry kIgnoredDaemonOptions[] = {
    {.name = "install", .help = "(a colormap of its own) accepted, no effect"},
    {.name = "noinstall", .help = "accepted, no effect"},
    {.name = "visual",
     .kind = OptionKind::Text,
     .valueName = "VISUAL",
     .help = "accepted, no effect: the GL visual is chosen by what it needs"},
    {.name = "mono", .help = "accepted, no effect"},
    {.name = "pair", .help = "accepted, no effect"},
    {.name = "sync", .help = "accepted, no effect"},
    {.name = "xrm",
     .kind = OptionKind::Text,
     .valueName = "RESOURCE",
     .help = "accepted, no effect"},
};

// That "out" is required stands only in its help text; the table has no field for it, so the check
// belongs to the code that uses the parsed options. "time" spans the whole of int32_t, so negative
// times are accepted.
constexpr OptionEntry kRenderOptions[] = {
    {.name = "out",
     .kind = OptionKind::Text,
     .valueName = "FILE",
     .help = "the PNG to write (an animated PNG when --frames is above 1); required",
     .apply = SetText<&HackOptions::out>},
    {.name = "size",
     .kind = OptionKind::Size,
     .valueName = "WxH",
     .help = "size of the picture (default 1024x768)",
     .low = 1,
     .high = 8192,
     .apply = SetSize},
    {.name = "time",
     .kind = OptionKind::Number,
     .valueName = "T",
     .help = "animation time of the (first) frame; the saver's first frame has one speed step",
     .low = INT32_MIN,
     .high = INT32_MAX,
     .defaultValue = kDefaultPictureTime,
     .apply = SetTime},
    {.name = "frames",
     .kind = OptionKind::Number,
     .valueName = "N",
     .help = "frames of an animation, each one speed step after the one before",
     .low = 1,
     .high = 1000,
     .defaultValue = 1,
     .apply = SetInt<&HackOptions::frames>},
    {.name = "frame-rate",
     .kind = OptionKind::Number,
     .valueName = "F",
     .help = "frames per second of the animation",
     .low = 1,
     .high = 100,
     .defaultValue = kDefaultFrameRate,
     .apply = SetInt<&HackOptions::frameRate>},
};

// These only raise a flag in HackOptions; the printing and ending are left to the caller.
constexpr OptionEntry kGeneralOptions[] = {
    {.name = "help", .help = "print this text and end", .apply = SetTrue<&HackOptions::help>},
    {.name = "version",
     .help = "print the name and version and end",
     .apply = SetTrue<&HackOptions::version>},
};

// The order here is that of the manual's sections and of ForEachOption. A group's mask holds for
// the entries that have none of their own. Names must differ among the options of one program,
// since FindOption would reach only the first of two.
constexpr OptionGroup kGroups[] = {
    {"The saver's settings", kHackProgram | kRenderProgram | kWaylandProgram, kSettingOptions},
    {"Window and frames", kHackProgram | kWaylandProgram, kHackOptions},
    {"Started when idle", kWaylandProgram, kIdleOptions},
    {"The picture", kRenderProgram, kRenderOptions},
    {"The daemon's other options", kHackProgram, kIgnoredDaemonOptions},
    {"Help", kHackProgram | kRenderProgram | kWaylandProgram, kGeneralOptions},
};

}  // namespace

// The tests build on one another: the kind of file is settled before its size is asked, and both
// before it is opened.
std::optional<std::string> WhySettingsUnread(const std::filesystem::path& file) {
  namespace fs = std::filesystem;
  std::error_code error;
  // status follows symbolic links, so a link to a regular file passes. The overload with an error
  // code reports failure there instead of throwing. A missing file is refused either by the next
  // line or, being of the type not_found, by the regular-file test.
  const fs::file_status status = fs::status(file, error);
  if (error) return error.message();
  if (fs::is_directory(status)) return "it is a folder";
  // Opening a pipe that nobody writes to would wait for ever.
  if (!fs::is_regular_file(status)) return "it is no regular file";
  const std::uintmax_t size = fs::file_size(file, error);
  if (error) return error.message();
  // The store would read it as empty, and give the defaults without a word.
  if (size > kMaxIniFileBytes) {
    // The shift by 20 divides by 1048576, so 268435456 bytes would read as 256 MiB. A file of
    // exactly the bound is still accepted.
    return "it is over " + std::to_string(kMaxIniFileBytes >> 20) + " MiB";
  }
  // A successful call need not clear errno, so without this an older error could be named as the
  // reason.
  errno = 0;
  // Only opening shows whether the file may be read, as its status and size can be had without
  // that permission. The stream is a temporary, closed again at once.
  if (!std::ifstream(file, std::ios::binary)) {
    return errno ? std::strerror(errno) : "it cannot be opened";
  }
  return std::nullopt;
}

// The span covers a constant array of static lifetime, so it and pointers to its entries stay
// valid throughout the run.
std::span<const OptionGroup> OptionGroups() { return kGroups; }

// The name must match whole and in the same case; "size" does not find "size1". programs may hold
// several bits, and an option of any of them will do.
const OptionEntry* FindOption(std::string_view name, unsigned programs) {
  const OptionEntry* found = nullptr;
  // ForEachOption cannot be stopped early, so the test of found keeps the first match while the
  // walk goes on. The entry must be taken by reference: the address of a copy would be dead on
  // return.
  ForEachOption(programs, [&](const OptionEntry& entry) {
    if (!found && entry.name == name) found = &entry;
  });
  return found;
}

}  // namespace purunimo
