// SPDX-License-Identifier: MIT
// purunimo-describe: writes what the package ships about the programs' options, from the
// option table: the daemon's settings description and the manual pages.
//   purunimo-describe xml|hack-man|render-man|wayland-man FILE
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

#include "options/hack_options.h"
#include "options/option_table.h"

int main(int argc, char** argv) {
  using namespace purunimo;
  if (argc != 3) {
    std::fputs("usage: purunimo-describe xml|hack-man|render-man|wayland-man FILE\n", stderr);
    return 2;
  }
  const std::string_view what = argv[1];
  std::string text;
  if (what == "xml") {
    text = HackSettingsXml();
  } else if (what == "hack-man") {
    text = ManualPage(kHackProgram);
  } else if (what == "render-man") {
    text = ManualPage(kRenderProgram);
  } else if (what == "wayland-man") {
    text = ManualPage(kWaylandProgram);
  } else {
    std::fprintf(stderr, "purunimo-describe: unknown kind \"%s\"\n", argv[1]);
    return 2;
  }
  errno = 0;
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << text;
  out.close();  // the last bytes are written here, and may fail here
  if (!out) {
    std::fprintf(stderr, "purunimo-describe: cannot write %s%s%s\n", argv[2], errno ? ": " : "",
                 errno ? std::strerror(errno) : "");
    return 1;
  }
  return 0;
}
