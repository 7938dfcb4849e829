// SPDX-License-Identifier: MIT
// The per-user settings file: its place by the XDG rules, and the hack's command line
// started from it where the hack runs on its own, with every option still overriding it.
#include "settings/user_settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "options/hack_options.h"
#include "settings_test_support.h"

namespace purunimo {
namespace {

namespace fs = std::filesystem;

// Both directories are passed in as arguments, so no case has to change the process environment.
TEST(UserSettingsFile, FollowsTheXdgRules) {
  const std::string name = "purunimo/\xE3\x81\xB7\xE3\x82\x8B\xE3\x81\xAB\xE3\x82\x82.ini";
  struct Case {
    const char* what;
    const char* xdgConfigHome;
    const char* home;
    std::optional<std::string> file;
  } cases[] = {
      {"XDG_CONFIG_HOME wins", "/x/conf", "/home/u", "/x/conf/" + name},
      {"unset or empty: ~/.config", "", "/home/u", "/home/u/.config/" + name},
      {"a relative XDG_CONFIG_HOME is ignored", "conf", "/home/u", "/home/u/.config/" + name},
      {"a trailing slash", "/x/conf/", "/home/u", "/x/conf/" + name},
      {"no home and no XDG_CONFIG_HOME: none", "", "", std::nullopt},
      {"a relative home: none", "", "home/u", std::nullopt},
      {"XDG_CONFIG_HOME without a home", "/x/conf", "", "/x/conf/" + name},
  };
  for (const Case& c : cases) {
    const auto file = UserSettingsFile(c.xdgConfigHome, c.home);
    // This has to be an ASSERT: after a mere EXPECT, the code below could dereference an empty
    // c.file.
    ASSERT_EQ(file.has_value(), c.file.has_value()) << c.what;
    if (file) {
      // Normalising works on the text alone, without touching the disk, and makes a doubled slash
      // after /x/conf/ count as the same path.
      EXPECT_EQ(file->lexically_normal().string(), *c.file) << c.what;
    }
  }
}

ParsedOptions ParseWith(std::vector<std::string> args, const std::optional<fs::path>& user) {
  // The program name goes in before the pointers below are taken, since inserting moves the
  // strings and would leave earlier pointers dangling.
  args.insert(args.begin(), "purunimo");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  return ParseHackOptions(int(argv.size()), argv.data(), user);
}

TEST(UserSettingsFile, StartsTheHackOnItsOwnOrFullScreenNotUnderTheDaemon) {
  const fs::path golden = fs::path(PURUNIMO_TEST_DATA) / "golden";
  // These values differ from the defaults, grid 31 and tone 1, so each result shows which source
  // it came from.
  const fs::path user = golden / "grid12_tone2_sizes35_20_15.ini";  // grid 12, tone 2
  settings_test::TempDir dir;
  // With --settings naming this file the result is 31 and 1. Were the two files merged, the user's
  // 12 and 2 would still show through.
  const fs::path other = dir.path() / "other.ini";  // empty: the saver's defaults
  settings_test::WriteBytes(other, "");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::optional<fs::path> user;
    int grid, tone;
  } cases[] = {
      {"its own window", {}, user, 12, 2},
      {"full screen", {"--fullscreen"}, user, 12, 2},
      {"an option overrides the file", {"--fullscreen", "--tone", "0"}, user, 12, 0},
      {"an option before the target too", {"-grid", "20", "-fullscreen"}, user, 20, 2},
      {"--settings instead of it", {"--fullscreen", "--settings", other.string()}, user, 31, 1},
      {"the daemon's window: its command line only", {"--root"}, user, 31, 1},
      {"the daemon's preview", {"--window-id", "0x1234"}, user, 31, 1},
      {"no such file: the defaults", {"--fullscreen"}, dir.path() / "none.ini", 31, 1},
      {"a folder in its place: the defaults", {"--fullscreen"}, dir.path(), 31, 1},
      {"no place at all", {"--fullscreen"}, std::nullopt, 31, 1},
  };
  // The file only supplies starting values, and options win wherever the target stands: -grid 20
  // before -fullscreen gives grid 20 and keeps the file's tone 2. An option leaves the other field
  // alone, as --tone 0 does with grid 12.
  for (const Case& c : cases) {
    const ParsedOptions parsed = ParseWith(c.args, c.user);
    // Ends the test on an error result, for which std::get below would throw.
    ASSERT_TRUE(std::holds_alternative<HackOptions>(parsed)) << c.what;
    const Settings& s = std::get<HackOptions>(parsed).settings;
    EXPECT_EQ(s.GridSize, c.grid) << c.what;
    EXPECT_EQ(s.ColorTone, c.tone) << c.what;
  }
  // A bad command line stays an error, whatever the file holds.
  EXPECT_TRUE(std::holds_alternative<OptionsError>(ParseWith({"--grid", "99"}, user)));
}

}  // namespace
}  // namespace purunimo
