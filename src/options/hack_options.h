// SPDX-License-Identifier: MIT
// The command lines of the Linux hack (purunimo), the headless renderer (purunimo-render)
// and the Wayland program (purunimo-wayland): one table of options drives their parsing,
// their usage texts and the settings description that the daemon's settings app reads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "settings/setting_facts.h"
#include "settings/settings.h"

namespace purunimo {

// Its own window, the daemon's (--root), a given one (--window-id), or one window of its own
// over every monitor (--fullscreen).
enum class HackTarget { OwnWindow, Root, WindowId, FullScreen };

// Where its own window goes, as X's geometry says it: from the screen's left and top, or
// (a minus sign) the gap between the window's right or bottom edge and the screen's.
struct WindowPlace {
  int x = 0, y = 0;
  bool fromRight = false, fromBottom = false;
  bool operator==(const WindowPlace&) const = default;
};

// One frame of a 60 Hz display: the pace at which the Windows saver is seen on one.
inline constexpr int kDefaultDelayMicroseconds = 16667;

// The renderer's picture: the first frame's time, and an animation's frames per second.
inline constexpr int32_t kDefaultPictureTime = 100;
inline constexpr int kDefaultFrameRate = 25;

struct HackOptions {
  // The saver's defaults (as LoadSettings gives them without a file); LumpSize in hundredths.
  Settings settings = kDefaultSettings;

  // The hack's window: its own (of this size, at this place), the daemon's (--root), a
  // given one, or its own over every monitor; on this display (empty: $DISPLAY).
  HackTarget target = HackTarget::OwnWindow;
  uint32_t windowId = 0;
  int width = 1024;
  int height = 768;
  std::optional<WindowPlace> place;
  std::string display;
  bool fps = false;
  // The least time from the start of one frame to the start of the next (0: none).
  int delayMicroseconds = kDefaultDelayMicroseconds;
  // The Wayland program's idle mode: shown after this much idle time, again and again
  // (0: shown at once, until a key).
  int idleSeconds = 0;

  // The renderer's picture: a still, or an animation of `frames` frames from `time` on.
  std::string out;
  int32_t time = kDefaultPictureTime;  // TimeCounter of the (first) frame
  int frames = 1;
  int frameRate = kDefaultFrameRate;  // of the animation, frames per second

  bool settingsFileGiven = false;  // --settings FILE was on the command line
  // A line for stderr when the user's settings file is there but not read (the defaults
  // are used, as without it).
  std::string settingsNote;
  bool help = false;     // print the usage and end
  bool version = false;  // print the name and version and end
};

// What went wrong: one line for stderr, whether the usage follows, and the exit status.
struct OptionsError {
  std::string message;
  bool showUsage = true;
  int exitStatus = 2;
};

using ParsedOptions = std::variant<HackOptions, OptionsError>;

// argv[0] is the program's name and is not read. Options apply in the order given; a later
// one overrides an earlier one, and --settings FILE sets all seven settings as the saver
// reads them from that file. --window-id wins over --root, --window and --fullscreen
// whatever their order. Each option has a "--name" and a "-name" spelling.
//
// The hack in a window of its own or full screen starts from the user's settings file
// (UserSettingsFile) instead of the defaults when that file exists and no --settings is
// given; the command line's options still override it. Under the daemon (--root,
// --window-id) the daemon's command line alone decides, as its settings app writes it.
ParsedOptions ParseHackOptions(int argc, const char* const* argv,
                               const std::optional<std::filesystem::path>& userSettings = {});
ParsedOptions ParseRenderOptions(int argc, const char* const* argv);
// The Wayland program, which always covers every output, starts from the user's settings
// file as the hack does full screen.
ParsedOptions ParseWaylandOptions(int argc, const char* const* argv,
                                  const std::optional<std::filesystem::path>& userSettings = {});

std::string HackUsage();
std::string RenderUsage();
std::string WaylandUsage();

// What a program does with its parsed command line before anything else: an error goes to
// stderr as "program: message" (with the usage when it asks for it), and so does a settings
// note; --help prints the usage to stdout, --version the name and version. Returns the exit
// status when the program is to end at once (whether the writes succeeded is for the
// program's end to tell).
std::optional<int> EndAfterOptions(const ParsedOptions& parsed, std::string_view program,
                                   const std::string& usage);

// The hack's settings description for the daemon's settings app, and the manual page
// (section 6, roff) of the hack (kHackProgram), the renderer (kRenderProgram) or the Wayland
// program (kWaylandProgram); the build writes them into the package.
std::string HackSettingsXml();
std::string ManualPage(unsigned program);

// "purunimo 1.0.0": the first line of --version and of the usage.
std::string VersionLine(std::string_view program);

// text in double quotes for a message line: control bytes, quotes and backslashes escaped,
// so that a line of the user's text stays one line and cannot steer the terminal.
std::string Quoted(std::string_view text);

// "0x1a00003", "0X1A00003" or "27262979": a window id from 1 to 0xFFFFFFFF, else 0.
uint32_t ParseWindowId(std::string_view text);

}  // namespace purunimo
