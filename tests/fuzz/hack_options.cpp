// SPDX-License-Identifier: MIT
// Fuzz target: the Linux hack's, the renderer's and the Wayland program's command lines on
// any arguments (the input after its first byte, which chooses the program, split at NUL
// bytes). A value after --settings becomes a
// scratch file holding that value's bytes, so the settings reader is reached too.
#include "options/hack_options.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "fuzz_support.h"
#include "settings/setting_facts.h"

namespace {

using purunimo::fuzz::Require;

bool IsSettingsOption(const std::string& arg) { return arg == "--settings" || arg == "-settings"; }

std::string SettingsFile(const std::string& bytes) {
  const std::string path = (purunimo::fuzz::ScratchDir() / "settings.ini").string();
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  return path;
}

void CheckError(const purunimo::OptionsError& error) {
  Require(!error.message.empty(), "an error names what is wrong");
  Require(error.message.find('\n') == std::string::npos, "an error is one line");
  Require(error.exitStatus == 1 || error.exitStatus == 2, "an error ends with status 1 or 2");
}

bool Within(int64_t value, purunimo::SettingRange range) {
  return value >= range.minimum && value <= range.maximum;
}

// Without a settings file every setting comes from its default or an option, so each lies
// in the range the settings layer gives it.
void CheckOptions(const purunimo::HackOptions& options, bool fromFile) {
  Require(options.width > 0 && options.height > 0, "the window has an area");
  Require((options.target == purunimo::HackTarget::WindowId) == (options.windowId != 0),
          "a window id exactly when drawing into a given window");
  Require(options.delayMicroseconds >= 0, "no negative frame delay");
  if (fromFile) return;
  const purunimo::Settings& s = options.settings;
  Require(Within(s.ColorTone, purunimo::kColorToneRange) &&
              Within(s.GridSize, purunimo::kGridSizeRange) &&
              Within(s.RenderSpeed, purunimo::kRenderSpeedRange),
          "every setting within its range");
  for (const float size : s.LumpSize) {
    Require(size == float(int64_t(size)) && Within(int64_t(size), purunimo::kLumpSizeRange),
            "every lump size a whole number within its range");
  }
  Require(s.Wireframe == 0 || s.Wireframe == 1, "wireframe 0 or 1");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool render = data[0] & 1;
  const bool wayland = !render && (data[0] & 2);
  std::vector<std::string> args{render    ? "purunimo-render"
                                : wayland ? "purunimo-wayland"
                                          : "purunimo"};
  std::string current;
  for (size_t i = 1; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current.push_back(static_cast<char>(data[i]));
    }
  }
  args.push_back(current);
  bool fromFile = false;
  for (size_t i = 1; i + 1 < args.size(); ++i) {
    if (IsSettingsOption(args[i])) {
      args[i + 1] = SettingsFile(args[i + 1]);
      fromFile = true;
    }
  }
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(args.size());
  const purunimo::ParsedOptions parsed = render ? purunimo::ParseRenderOptions(argc, argv.data())
                                         : wayland
                                             ? purunimo::ParseWaylandOptions(argc, argv.data())
                                             : purunimo::ParseHackOptions(argc, argv.data());
  if (const auto* error = std::get_if<purunimo::OptionsError>(&parsed)) {
    CheckError(*error);
  } else {
    CheckOptions(std::get<purunimo::HackOptions>(parsed), fromFile);
  }
  return 0;
}
