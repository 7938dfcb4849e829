// SPDX-License-Identifier: MIT
// purunimo-framedump: prints the GL call stream of one saver frame (view angles,
// colours, vertices, triangle count) in a text that is the same on every build.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "common/whole_number.h"
#include "session/frame_dump.h"
#include "settings/setting_facts.h"
#include "settings/settings.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

constexpr const char* Usage =
    "usage: purunimo-framedump [--grid N] [--time T] [--sizes A,B,C] [--tone K] [--ini FILE]\n";

[[noreturn]] void BadUsage() {
  std::fputs(Usage, stderr);
  std::exit(2);
}

int16_t Int16(std::string_view text) {
  const auto v = purunimo::ParseWholeNumber(text, std::numeric_limits<int16_t>::min(),
                                            std::numeric_limits<int16_t>::max());
  if (!v) BadUsage();
  return static_cast<int16_t>(*v);
}

int32_t Int32(std::string_view text) {
  const auto v = purunimo::ParseWholeNumber(text, std::numeric_limits<int32_t>::min(),
                                            std::numeric_limits<int32_t>::max());
  if (!v) BadUsage();
  return static_cast<int32_t>(*v);
}

void ParseSizes(std::string_view text, float (&sizes)[3]) {
  for (int n = 0; n < 3; ++n) {
    const size_t comma = text.find(',');
    if ((n < 2) != (comma != std::string_view::npos)) BadUsage();
    sizes[n] = Int16(text.substr(0, comma));
    text = n < 2 ? text.substr(comma + 1) : std::string_view{};
  }
}

// Grid, sizes and tone as the saver would read them from this settings file.
void ApplyIni(const char* file, purunimo::Settings& dump) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    std::fprintf(stderr, "purunimo-framedump: no settings file %s\n", file);
    BadUsage();
  }
  purunimo::Settings settings;
  purunimo::LoadSettings(settings, file);
  dump.GridSize = settings.GridSize;
  dump.ColorTone = settings.ColorTone;
  for (int n = 0; n < 3; ++n) dump.LumpSize[n] = settings.LumpSize[n];
}

}  // namespace

int main(int argc, char** argv) {
  purunimo::Settings dump = purunimo::kDefaultSettings;
  int32_t time = 100;
  // Options apply in the order given; a later one overrides an earlier one.
  for (int a = 1; a < argc; ++a) {
    const std::string_view option = argv[a];
    if (option == "--help" || option == "-h") {
      std::fputs(Usage, stdout);
      return 0;
    }
    if (a + 1 >= argc) BadUsage();
    const char* value = argv[++a];
    if (option == "--grid") {
      dump.GridSize = Int16(value);
    } else if (option == "--time") {
      time = Int32(value);
    } else if (option == "--sizes") {
      ParseSizes(value, dump.LumpSize);
    } else if (option == "--tone") {
      dump.ColorTone = Int16(value);
    } else if (option == "--ini") {
      ApplyIni(value, dump);
    } else {
      BadUsage();
    }
  }

#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);  // "\n" line ends, as on every other build
#endif
  const std::string text = purunimo::DumpFrame(dump, time);
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    std::fputs("purunimo-framedump: cannot write the stream\n", stderr);
    return 1;
  }
  return 0;
}
