// The command lines of the Linux hack (purunimo) and the headless renderer
// (purunimo-render): one table of options drives their parsing, their usage texts and the
// settings description that the screen saver daemon's settings app reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "settings/setting_facts.h"
#include "settings/settings.h"

namespace purunimo {

enum class HackTarget { OwnWindow, Root, WindowId };

struct HackOptions {
  // The saver's defaults (as LoadSettings gives them without a file); LumpSize in hundredths.
  Settings settings = kDefaultSettings;

  // The hack's window: its own (of this size), the daemon's (--root) or a given one.
  HackTarget target = HackTarget::OwnWindow;
  uint32_t windowId = 0;
  int width = 1024;
  int height = 768;
  bool fps = false;

  // The renderer's picture: a still, or an animation of `frames` frames from `time` on.
  std::string out;
  int32_t time = 100;  // TimeCounter of the (first) frame
  int frames = 1;
  int frameRate = 25;  // of the animation, frames per second

  bool help = false;  // print the usage and end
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
// reads them from that file. --window-id wins over --root whatever their order. Each
// option has a "--name" and a "-name" spelling.
ParsedOptions ParseHackOptions(int argc, const char* const* argv);
ParsedOptions ParseRenderOptions(int argc, const char* const* argv);

std::string HackUsage();
std::string RenderUsage();

// What a program does with its parsed command line before anything else: an error goes to
// stderr as "program: message" (with the usage when it asks for it), --help prints the
// usage to stdout. Returns the exit status when the program is to end at once.
std::optional<int> EndAfterOptions(const ParsedOptions& parsed, std::string_view program,
                                   const std::string& usage);

// The hack's settings description for the daemon's settings app (packaging/linux).
std::string HackSettingsXml();

// text in double quotes for a message line: control bytes, quotes and backslashes escaped,
// so that a line of the user's text stays one line and cannot steer the terminal.
std::string Quoted(std::string_view text);

// "0x1a00003", "0X1A00003" or "27262979": a window id from 1 to 0xFFFFFFFF, else 0.
uint32_t ParseWindowId(std::string_view text);

}  // namespace purunimo
