// SPDX-License-Identifier: MIT
// The Wayland program's command line from the same option table: the saver's settings and
// the frame options as the X hack takes them, the X-only ones refused by name, and a usage
// and a manual page that list what it takes and nothing else.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/version.h"
#include "options/hack_options.h"
#include "options/option_table.h"
#include "settings_test_support.h"

namespace purunimo {
namespace {

namespace fs = std::filesystem;

ParsedOptions ParseWayland(std::vector<std::string> args,
                           const std::optional<fs::path>& user = std::nullopt) {
  args.insert(args.begin(), "purunimo-wayland");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  return ParseWaylandOptions(int(argv.size()), argv.data(), user);
}

// Runs of spaces and line ends as one space.
std::string Squeezed(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const bool space = c == ' ' || c == '\n';
    if (space && (out.empty() || out.back() == ' ')) continue;
    out += space ? ' ' : c;
  }
  return out;
}

TEST(WaylandOptions, TakesTheSettingsAndTheFrameOptions) {
  const ParsedOptions parsed =
      ParseWayland({"--tone", "0", "-grid", "20", "--speed=50", "--size1", "40", "--size2", "11",
                    "--size3", "49", "--wireframe", "--delay", "0", "--fps"});
  ASSERT_TRUE(std::holds_alternative<HackOptions>(parsed));
  const HackOptions& o = std::get<HackOptions>(parsed);
  EXPECT_EQ(o.settings.ColorTone, 0);
  EXPECT_EQ(o.settings.GridSize, 20);
  EXPECT_EQ(o.settings.RenderSpeed, 50);
  EXPECT_EQ(o.settings.LumpSize[0], 40.0f);
  EXPECT_EQ(o.settings.LumpSize[1], 11.0f);
  EXPECT_EQ(o.settings.LumpSize[2], 49.0f);
  EXPECT_EQ(o.settings.Wireframe, 1);
  EXPECT_EQ(o.delayMicroseconds, 0);
  EXPECT_TRUE(o.fps);

  const ParsedOptions defaults = ParseWayland({});
  ASSERT_TRUE(std::holds_alternative<HackOptions>(defaults));
  EXPECT_EQ(std::get<HackOptions>(defaults).delayMicroseconds, kDefaultDelayMicroseconds);
  EXPECT_FALSE(std::get<HackOptions>(defaults).fps);
  EXPECT_EQ(std::get<HackOptions>(defaults).idleSeconds, 0);  // shown at once, until a key
  for (const char* word : {"--help", "-h", "--version"}) {
    const ParsedOptions help = ParseWayland({word});
    ASSERT_TRUE(std::holds_alternative<HackOptions>(help)) << word;
    EXPECT_TRUE(std::get<HackOptions>(help).help || std::get<HackOptions>(help).version);
  }
}

// It always covers every output, so it starts from the user's settings file as the hack
// does full screen; the command line still overrides it.
TEST(WaylandOptions, StartsFromTheUsersSettingsFile) {
  const fs::path user = fs::path(PURUNIMO_TEST_DATA) / "golden" / "grid12_tone2_sizes35_20_15.ini";
  settings_test::TempDir dir;
  const fs::path other = dir.path() / "other.ini";  // empty: the saver's defaults
  settings_test::WriteBytes(other, "");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::optional<fs::path> user;
    int grid, tone;
  } cases[] = {
      {"the file", {}, user, 12, 2},
      {"an option overrides it", {"--tone", "0", "--delay", "0"}, user, 12, 0},
      {"--settings instead of it", {"--settings", other.string()}, user, 31, 1},
      {"no such file: the defaults", {}, dir.path() / "none.ini", 31, 1},
      {"no place at all", {}, std::nullopt, 31, 1},
  };
  for (const Case& c : cases) {
    const ParsedOptions parsed = ParseWayland(c.args, c.user);
    ASSERT_TRUE(std::holds_alternative<HackOptions>(parsed)) << c.what;
    const Settings& s = std::get<HackOptions>(parsed).settings;
    EXPECT_EQ(s.GridSize, c.grid) << c.what;
    EXPECT_EQ(s.ColorTone, c.tone) << c.what;
  }
  EXPECT_TRUE(std::holds_alternative<OptionsError>(ParseWayland({"--root"}, user)));
}

// The idle mode is the Wayland program's own: the hack, under an idle daemon, has none.
TEST(WaylandOptions, TakesTheIdleTime) {
  const ParsedOptions parsed = ParseWayland({"--idle", "300"});
  ASSERT_TRUE(std::holds_alternative<HackOptions>(parsed));
  EXPECT_EQ(std::get<HackOptions>(parsed).idleSeconds, 300);
  const char* const hack[] = {"purunimo", "--idle", "300"};
  const ParsedOptions refused = ParseHackOptions(3, hack);
  ASSERT_TRUE(std::holds_alternative<OptionsError>(refused));
  EXPECT_EQ(std::get<OptionsError>(refused).message, "unknown option \"--idle\"");
}

TEST(WaylandOptions, XOnlyOptionsAreNamedAsTheHacks) {
  const std::vector<std::vector<std::string>> cases = {
      {"--root"},       {"-window-id", "0x20"}, {"--window"},
      {"--fullscreen"}, {"--geometry", "1x1"},  {"--display", ":1"},
      {"-install"},     {"-visual", "default"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args[0]);
    const ParsedOptions parsed = ParseWayland(args);
    ASSERT_TRUE(std::holds_alternative<OptionsError>(parsed));
    const OptionsError& error = std::get<OptionsError>(parsed);
    EXPECT_EQ(error.message, "\"" + args[0] + "\" is an option of the X hack only");
    EXPECT_FALSE(error.showUsage);
    EXPECT_EQ(error.exitStatus, 2);
  }
  // The renderer's and unknown options stay unknown; bad values are named as everywhere.
  for (const auto& [args, message] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"--out", "a.png"}, "unknown option \"--out\""},
           {{"--bogus"}, "unknown option \"--bogus\""},
           {{"--delay", "-1"}, "--delay takes a whole number from 0 to 10000000, not \"-1\""},
           {{"--idle", "0"}, "--idle takes a whole number from 1 to 86400, not \"0\""}}) {
    const ParsedOptions parsed = ParseWayland(args);
    ASSERT_TRUE(std::holds_alternative<OptionsError>(parsed)) << message;
    EXPECT_EQ(std::get<OptionsError>(parsed).message, message);
    EXPECT_TRUE(std::get<OptionsError>(parsed).showUsage);
  }
}

TEST(WaylandOptions, UsageAndManualPageListItsOptionsOnly) {
  const std::string usage = WaylandUsage(), manual = ManualPage(kWaylandProgram);
  const std::string hack = HackUsage(), hackManual = ManualPage(kHackProgram);
  for (const char* option : {"--tone", "--grid", "--speed", "--size3", "--wireframe", "--settings",
                             "--delay", "--fps", "--idle", "--help", "--version"}) {
    EXPECT_NE(usage.find(std::string(option) + " "), std::string::npos) << option;
    std::string roff = option;
    for (size_t at = 0; (at = roff.find('-', at)) != std::string::npos; at += 2) {
      roff.insert(at, "\\");
    }
    EXPECT_NE(manual.find(".B " + roff), std::string::npos) << option;
  }
  for (const char* option :
       {"--root", "--window-id", "--fullscreen", "--geometry", "--display", "--xrm", "--out"}) {
    EXPECT_EQ(usage.find(option), std::string::npos) << option;
  }
  EXPECT_EQ(manual.find("\\-\\-root"), std::string::npos);
  EXPECT_TRUE(usage.starts_with(
      "usage: purunimo-wayland [options]\npurunimo-wayland " PURUNIMO_VERSION_TEXT ": "))
      << usage;
  EXPECT_TRUE(manual.starts_with(".TH PURUNIMO\\-WAYLAND 6 ")) << manual.substr(0, 80);
  // The options both take read the same in both (the usage wraps its lines).
  for (const char* line : {"show frames per second and triangles per frame in a corner",
                           "least microseconds from one frame's start to the next's"}) {
    EXPECT_NE(Squeezed(usage).find(line), std::string::npos) << line;
    EXPECT_NE(Squeezed(hack).find(line), std::string::npos) << line;
  }
  // The hack's own page is the hack's alone.
  EXPECT_NE(hackManual.find("\\-\\-root"), std::string::npos);
  EXPECT_EQ(hackManual.find("wayland"), std::string::npos);
}

}  // namespace
}  // namespace purunimo
