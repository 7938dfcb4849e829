// SPDX-License-Identifier: MIT
// The hack's and the renderer's command lines: good values in both spellings, every kind
// of bad input with its one-line message, the settings file, and the daemon's XML.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <optional>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "common/version.h"
#include "options/hack_options.h"
#include "options/option_table.h"
#include "settings/ini_file.h"
#include "settings/text_encoding.h"
#include "settings_test_support.h"

namespace purunimo {
namespace {

// Builds the argv that main would get: the program's name first, then the arguments. argv holds
// pointers into the strings of args, so args has to be complete before the loop and stay alive
// through the call, which is why it is taken by value. No null pointer ends argv; the count tells
// the parser where to stop.
ParsedOptions Parse(std::vector<std::string> args, bool renderer = false) {
  args.insert(args.begin(), renderer ? "purunimo-render" : "purunimo");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  return renderer ? ParseRenderOptions(int(argv.size()), argv.data())
                  : ParseHackOptions(int(argv.size()), argv.data());
}

// Compares field by field with EXPECT rather than ASSERT, so one run reports each field that
// differs. A setting added to Settings needs a line here and a place in Fields, or a change to it
// goes unseen.
void ExpectSameSettings(const Settings& a, const Settings& b) {
  EXPECT_EQ(a.ColorTone, b.ColorTone);
  EXPECT_EQ(a.GridSize, b.GridSize);
  EXPECT_EQ(a.Wireframe, b.Wireframe);
  EXPECT_EQ(a.RenderSpeed, b.RenderSpeed);
  // The index counts from 0 and the options from 1, so a difference in LumpSize[1] is reported as
  // size 2, the one that --size2 sets.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(a.LumpSize[i], b.LumpSize[i]) << "size " << i + 1;
}

// The good cases rest on this: an option that also changes a field it has no business with fails
// here, since fields the case doesn't mention are compared too. The note about an unreadable
// settings file is left to the test of such files.
void ExpectSame(const HackOptions& a, const HackOptions& b) {
  ExpectSameSettings(a.settings, b.settings);
  EXPECT_EQ(a.target, b.target);
  EXPECT_EQ(a.windowId, b.windowId);
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  EXPECT_EQ(a.place, b.place);
  EXPECT_EQ(a.display, b.display);
  EXPECT_EQ(a.delayMicroseconds, b.delayMicroseconds);
  EXPECT_EQ(a.fps, b.fps);
  EXPECT_EQ(a.out, b.out);
  EXPECT_EQ(a.time, b.time);
  EXPECT_EQ(a.frames, b.frames);
  EXPECT_EQ(a.frameRate, b.frameRate);
  EXPECT_EQ(a.help, b.help);
  EXPECT_EQ(a.version, b.version);
}

// The fields an option may set, for telling whether anything changed.
auto Fields(const HackOptions& o) {
  const Settings& s = o.settings;
  // One value for the whole record, so that a single EXPECT_NE can ask whether at least one field
  // differs; ExpectSame can only ask that all of them agree. The tuple holds copies and doesn't
  // depend on the record after the return.
  return std::tuple(s.ColorTone, s.GridSize, s.Wireframe, s.RenderSpeed, s.LumpSize[0],
                    s.LumpSize[1], s.LumpSize[2], o.target, o.windowId, o.width, o.height, o.place,
                    o.display, o.delayMicroseconds, o.fps, o.out, o.time, o.frames, o.frameRate,
                    o.help, o.version);
}

// The default an option shows (in the usage, the manual pages, the daemon's XML) is what its
// field holds without the option: given that value it changes nothing, given another it
// changes something.
TEST(HackOptions, EachShownDefaultIsTheDefaultRecordsField) {
  // Counts the entries really checked. Without the check at the end, a table in which no entry had
  // a default would pass with nothing tested.
  int shown = 0;
  // The two program bits joined visit the options of either program, so the renderer's defaults
  // are checked along with the hack's.
  ForEachOption(kHackProgram | kRenderProgram, [&](const OptionEntry& entry) {
    if (!entry.defaultValue) return;
    SCOPED_TRACE(std::string(entry.name));
    ++shown;
    // A failed ASSERT returns only from this lambda, so the entry is dropped before the null call
    // and the walk goes on to the next one.
    ASSERT_NE(entry.apply, nullptr);
    const HackOptions defaults;
    HackOptions given;
    OptionValue value;
    value.number = *entry.defaultValue;
    // apply returns an optional error, and an empty one means the value was taken. This half alone
    // would also pass for an apply that did nothing, which is why a second value is tried below.
    EXPECT_FALSE(entry.apply(given, value).has_value());
    ExpectSame(given, defaults);
    HackOptions other;
    // Picks an end of the range that isn't the default. The grid, 5 to 40 with default 31, gets
    // 40; an option whose default is its highest value gets its lowest instead.
    value.number = *entry.defaultValue == entry.high ? entry.low : entry.high;
    EXPECT_FALSE(entry.apply(other, value).has_value());
    EXPECT_NE(Fields(other), Fields(defaults));
  });
  EXPECT_GT(shown, 0);
}

TEST(HackOptions, DefaultsAreTheSaversWithoutASettingsFile) {
  settings_test::TempDir dir;
  Settings read;
  // The folder is new and empty, so the file doesn't exist and the values read are the ones the
  // saver falls back on. A default changed in only one of the two places fails the comparison
  // below.
  LoadSettings(read, dir.path() / "none.ini");
  const HackOptions defaults;
  ExpectSameSettings(defaults.settings, read);
  EXPECT_EQ(defaults.target, HackTarget::OwnWindow);
  EXPECT_EQ(defaults.width, 1024);
  EXPECT_EQ(defaults.height, 768);
  EXPECT_EQ(defaults.delayMicroseconds, 16667);  // a 60 Hz display's frame
}

// A case lists only what its arguments change. expect edits a fresh default record, and the
// comparison then covers the untouched fields as well. renderer comes last with a default so that
// the hack's cases can leave it out.
struct GoodCase {
  const char* name;
  std::vector<std::string> args;
  std::function<void(HackOptions&)> expect;  // changes to the defaults
  bool renderer = false;
};

TEST(HackOptions, GoodValuesInBothSpellings) {
  const GoodCase cases[] = {
      {"nothing", {}, [](HackOptions&) {}},
      {"settings at both ends of their ranges",
       {"--tone", "0", "--grid", "5", "--speed", "300", "--size1", "10", "--size2", "50", "--size3",
        "49"},
       [](HackOptions& o) {
         // Tone 0, grid 5 and size 10 are the lowest values taken, speed 300 and size 50 the
         // highest; 49 lies just inside.
         o.settings.ColorTone = 0;
         o.settings.GridSize = 5;
         o.settings.RenderSpeed = 300;
         o.settings.LumpSize[0] = 10;
         o.settings.LumpSize[1] = 50;
         o.settings.LumpSize[2] = 49;
       }},
      {"single dash, as the settings app writes the XML's arguments",
       {"-tone", "2", "-grid", "40", "-speed", "10", "-wireframe", "-fps"},
       [](HackOptions& o) {
         // The other ends of the same ranges: tone 2, grid 40 and speed 10.
         o.settings.ColorTone = 2;
         o.settings.GridSize = 40;
         o.settings.RenderSpeed = 10;
         o.settings.Wireframe = 1;
         o.fps = true;
       }},
      {"a later option wins",
       {"--grid=20", "--wireframe", "--grid", "+21", "--no-wireframe"},
       [](HackOptions& o) { o.settings.GridSize = 21; }},
      {"root", {"-root"}, [](HackOptions& o) { o.target = HackTarget::Root; }},
      {"window id in hex",
       {"--window-id", "0x1A00003"},
       [](HackOptions& o) {
         // The digits are given in capitals with a small x. Giving an id sets two fields, the id
         // and the target.
         o.target = HackTarget::WindowId;
         o.windowId = 0x1a00003;
       }},
      {"window id in decimal wins over a later root",
       {"-window-id", "4294967295", "--root"},
       [](HackOptions& o) {
         // 4294967295 is 0xFFFFFFFF, the highest id that fits 32 bits; the bad cases refuse
         // 0x100000000, one more. The --root after it does not take the target back.
         o.target = HackTarget::WindowId;
         o.windowId = 0xFFFFFFFF;
       }},
      {"geometry",
       {"--geometry", "200x150"},
       [](HackOptions& o) {
         o.width = 200;
         o.height = 150;
       }},
      {"geometry with a place, then only a place",
       {"-geometry", "=300x200+10+20", "-geometry", "-0-5"},
       [](HackOptions& o) {
         // The second geometry names no size, so 300 by 200 stays from the first, while its place
         // replaces +10+20. In -0-5 the minus signs count from the right and bottom edges. The two
         // flags carry that, because a plain number couldn't tell -0 from +0.
         o.width = 300;
         o.height = 200;
         o.place = WindowPlace{0, 5, true, true};
       }},
      {"the daemon's generic options that mean something here",
       {"-display", ":3.0", "-delay", "0", "-window", "-fps", "-no-fps"},
       [](HackOptions& o) {
         // Only these two differ from the defaults: -window asks for the target that is the
         // default anyway, and -no-fps undoes the -fps before it.
         o.display = ":3.0";
         o.delayMicroseconds = 0;
       }},
      {"a delay at its ends",
       {"--delay=10000000"},
       [](HackOptions& o) { o.delayMicroseconds = 10000000; }},
      // The daemon passes these to every hack; they change nothing, values and all.
      {"the daemon's generic options that mean nothing here",
       {"-install", "-noinstall", "-visual", "best", "--mono", "-pair", "-sync", "-xrm",
        "*foo: bar", "--visual=0x21"},
       [](HackOptions&) {}},
      {"full screen", {"--fullscreen"}, [](HackOptions& o) { o.target = HackTarget::FullScreen; }},
      {"a later target wins, a given window over all",
       {"-window-id", "0x20", "--fullscreen", "-window", "-root"},
       [](HackOptions& o) {
         // Three other targets follow the id and none of them displaces it. Among themselves the
         // last one wins, as the next case shows with -root and then -window.
         o.target = HackTarget::WindowId;
         o.windowId = 0x20;
       }},
      {"root, then its own window", {"-root", "-window"}, [](HackOptions&) {}},
      {"help", {"-h"}, [](HackOptions& o) { o.help = true; }},
      {"version", {"--version"}, [](HackOptions& o) { o.version = true; }},
      {"renderer",
       {"--out", "a.png", "--size", "320X240", "--time", "-2147483648", "--frames", "1000",
        "--frame-rate", "1", "--tone", "0"},
       [](HackOptions& o) {
         // The size is written with a capital X, and the time is the lowest a 32-bit number holds,
         // so its minus sign and its digits have to be read without overflow.
         o.out = "a.png";
         o.width = 320;
         o.height = 240;
         o.time = INT32_MIN;
         o.frames = 1000;
         o.frameRate = 1;
         o.settings.ColorTone = 0;
       },
       true},
  };
  for (const GoodCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ParsedOptions parsed = Parse(c.args, c.renderer);
    // The message is fetched only when the assertion fails. On a good parse std::get for the error
    // would throw, as the variant then holds the options.
    ASSERT_TRUE(std::holds_alternative<HackOptions>(parsed))
        << std::get<OptionsError>(parsed).message;
    HackOptions expected;
    c.expect(expected);
    ExpectSame(std::get<HackOptions>(parsed), expected);
  }
}

// The whole message is compared, so a change of wording in the parser has to be made here too. The
// message also serves as the case's name in a failure.
struct BadCase {
  std::vector<std::string> args;
  std::string message;
  bool renderer = false;
};

// The start that the bad geometries share; each case adds its own text in quotes. It has the
// two-dash spelling, so it fits only cases that type --geometry.
const std::string kBadGeometry =
    "--geometry takes a geometry WxH, +X+Y or WxH+X+Y, sizes from 1 to 16384, not ";

// A message repeats the option as it was typed: -grid 41 is answered with -grid, --grid 4 with
// --grid. A missing value and an empty one are told apart: --grid alone "needs" a number, while
// --grid with an empty string is told what it "takes".
TEST(HackOptions, BadInputNamesTheOptionAndItsRange) {
  // Numbers are tried just outside their range, such as 4 and 41 for 5 to 40, and with a space, a
  // letter or a fraction. A geometry fails for half a place (100x100+5), a doubled sign (+-5) or a
  // zero width (0x768). The renderer refuses --tone 1, in itself a good value, because --out is
  // required.
  const BadCase cases[] = {
      {{"--grid"}, "--grid needs a whole number from 5 to 40; none given"},
      {{"--grid", "4"}, "--grid takes a whole number from 5 to 40, not \"4\""},
      {{"-grid", "41"}, "-grid takes a whole number from 5 to 40, not \"41\""},
      {{"--grid", ""}, "--grid takes a whole number from 5 to 40, not \"\""},
      {{"--grid", "2x"}, "--grid takes a whole number from 5 to 40, not \"2x\""},
      {{"--grid", " 20"}, "--grid takes a whole number from 5 to 40, not \" 20\""},
      {{"--speed", "99999999999999999999"},
       "--speed takes a whole number from 10 to 300, not \"99999999999999999999\""},
      {{"--size2", "30.5"}, "--size2 takes a whole number from 10 to 50, not \"30.5\""},
      {{"--size3", "9"}, "--size3 takes a whole number from 10 to 50, not \"9\""},
      {{"--tone", "3"}, "--tone takes 0 (red), 1 (green) or 2 (blue), not \"3\""},
      {{"--tone=-1"}, "--tone takes 0 (red), 1 (green) or 2 (blue), not \"-1\""},
      {{"--window-id", "0"}, "--window-id takes a window id, hex (0x...) or decimal, not \"0\""},
      {{"--window-id", "0x"}, "--window-id takes a window id, hex (0x...) or decimal, not \"0x\""},
      {{"--window-id", "0x100000000"},
       "--window-id takes a window id, hex (0x...) or decimal, not \"0x100000000\""},
      {{"--window-id", "12ab"},
       "--window-id takes a window id, hex (0x...) or decimal, not \"12ab\""},
      {{"--geometry", "1024"}, kBadGeometry + "\"1024\""},
      {{"--geometry", "0x768"}, kBadGeometry + "\"0x768\""},
      {{"--geometry", "100x100+5"}, kBadGeometry + "\"100x100+5\""},
      {{"--geometry", "+-5+3"}, kBadGeometry + "\"+-5+3\""},
      {{"--geometry", "100x+5+5"}, kBadGeometry + "\"100x+5+5\""},
      {{"--geometry", "+5+70000"}, kBadGeometry + "\"+5+70000\""},
      {{"-delay", "-1"}, "-delay takes a whole number from 0 to 10000000, not \"-1\""},
      {{"-delay", "0.5"}, "-delay takes a whole number from 0 to 10000000, not \"0.5\""},
      {{"-visual"}, "-visual needs a value; none given"},
      {{"-xrm"}, "-xrm needs a value; none given"},
      {{"-install=1"}, "-install takes no value"},
      {{"--fullscreen", "--out", "a.png"}, "unknown option \"--out\""},
      {{"--fps=1"}, "--fps takes no value"},
      {{"--bogus"}, "unknown option \"--bogus\""},
      {{"---grid", "20"}, "unknown option \"---grid\""},
      {{"-"}, "unknown option \"-\""},
      {{"grid"}, "unexpected argument \"grid\""},
      // The user's text quoted so that the message stays one line and plain text.
      {{"--\r\nx=1"}, "unknown option \"--\\x0D\\x0Ax=1\""},
      {{"--grid", "2\x1b[31m"}, "--grid takes a whole number from 5 to 40, not \"2\\x1B[31m\""},
      {{"a\"b\\"}, "unexpected argument \"a\\\"b\\\\\""},
      {{"--out", "a.png"}, "unknown option \"--out\""},
      {{"--root"}, "unknown option \"--root\"", true},
      {{"--delay", "0", "--out", "a.png"}, "unknown option \"--delay\"", true},
      {{"--tone", "1"}, "--out FILE.png is required", true},
      {{"--out"}, "--out needs a file name; none given", true},
      {{"--out", "a.png", "--frames", "0"},
       "--frames takes a whole number from 1 to 1000, not \"0\"",
       true},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.message);
    const ParsedOptions parsed = Parse(c.args, c.renderer);
    ASSERT_TRUE(std::holds_alternative<OptionsError>(parsed));
    const OptionsError& error = std::get<OptionsError>(parsed);
    EXPECT_EQ(error.message, c.message);
    // Each of these mistakes is one of usage, so the usage is shown; a settings file that can't be
    // read has the same exit status but no usage.
    EXPECT_TRUE(error.showUsage);
    EXPECT_EQ(error.exitStatus, 2);
  }
}

// The Shift-JIS, CRLF file of the frame-dump tests: tone 2, grid 12, sizes 35, 20, 15.
const std::filesystem::path kSettingsFile =
    std::filesystem::path(PURUNIMO_TEST_DATA) / "golden" / "grid12_tone2_sizes35_20_15.ini";

TEST(HackOptions, SettingsFileThroughTheSaversReader) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int16_t grid, tone;
  };
  // Arguments take effect from left to right, and --settings sets the values at its own place in
  // the line. With -grid 20 after the file the grid is 20 and the tone stays the file's 2; with
  // --grid 20 --tone 0 before it both give way to 12 and 2.
  const Case cases[] = {
      {"the file alone", {"--settings", kSettingsFile.string()}, 12, 2},
      {"a later option overrides it", {"-settings", kSettingsFile.string(), "-grid", "20"}, 20, 2},
      {"it overrides an earlier option",
       {"--grid", "20", "--tone", "0", "--settings", kSettingsFile.string()},
       12,
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ParsedOptions parsed = Parse(c.args);
    ASSERT_TRUE(std::holds_alternative<HackOptions>(parsed))
        << std::get<OptionsError>(parsed).message;
    const Settings& s = std::get<HackOptions>(parsed).settings;
    EXPECT_EQ(s.GridSize, c.grid);
    EXPECT_EQ(s.ColorTone, c.tone);
    // No case gives an option for the speed or the sizes, so these are the same in all three. The
    // sizes are whole numbers, which a float holds exactly, so plain equality will do.
    EXPECT_EQ(s.RenderSpeed, 100);
    EXPECT_EQ(s.LumpSize[0], 35.0f);
    EXPECT_EQ(s.LumpSize[1], 20.0f);
    EXPECT_EQ(s.LumpSize[2], 15.0f);
  }
}

// The same file as an editor saves it: in UTF-8 with or without its mark, the same values.
TEST(HackOptions, SettingsFileInUtf8ReadsTheSame) {
  settings_test::TempDir dir;
  const std::optional<std::string> utf8 = ShiftJisToUtf8(settings_test::ReadBytes(kSettingsFile));
  // The conversion returns an empty optional when it fails, and the loop below reads through it,
  // so the test has to stop here.
  ASSERT_TRUE(utf8);
  // The second text is the first with the three bytes of the UTF-8 byte order mark in front. Both
  // passes write the same path, the second over the first.
  for (const std::string& bytes : {*utf8, "\xEF\xBB\xBF" + *utf8}) {
    const auto file = dir.path() / "utf8.ini";
    settings_test::WriteBytes(file, bytes);
    const ParsedOptions parsed = Parse({"--settings", file.string()});
    ASSERT_TRUE(std::holds_alternative<HackOptions>(parsed));
    const Settings& s = std::get<HackOptions>(parsed).settings;
    EXPECT_EQ(s.GridSize, 12);
    EXPECT_EQ(s.ColorTone, 2);
    EXPECT_EQ(s.LumpSize[2], 15.0f);
  }
}

TEST(HackOptions, SettingsFileValuesOutsideTheDialogsRangesReachTheSaverAsRead) {
  // The same frames as the Windows saver, which reads such a file unchecked: a value that is
  // no number gives 0 (not the earlier option), a missing key its default.
  settings_test::TempDir dir;
  const auto file = dir.path() / "odd.ini";
  // The bytes are given as escapes so that the file's encoding doesn't depend on this source's.
  // The literal must be broken before 1=27.5: a hex escape takes in all the hex digits that follow
  // it, so \xb3 and the 1 would otherwise be read as a single escape.
  settings_test::WriteBytes(file,
                            "[Section]\r\n\x90\x46\x92\xb2=5\r\n"
                            "\x83\x4f\x83\x8a\x83\x62\x83\x68\x83\x54\x83\x43\x83\x59=abc\r\n"
                            "\x82\xb1\x82\xd4\x82\xcc\x91\xe5\x82\xab\x82\xb3"
                            "1=27.5\r\n");
  // The grid is set to 20 first, so the 0 expected below can come only from the file's abc, not
  // from an option left standing or from the default 31.
  const ParsedOptions parsed = Parse({"--grid", "20", "--settings", file.string()});
  ASSERT_TRUE(std::holds_alternative<HackOptions>(parsed));
  const Settings& s = std::get<HackOptions>(parsed).settings;
  // The command line refuses a tone above 2 and a size with a fraction; from the file 5 and 27.5
  // are both kept.
  EXPECT_EQ(s.ColorTone, 5);
  EXPECT_EQ(s.GridSize, 0);
  EXPECT_EQ(s.LumpSize[0], 27.5f);
  // The file has no line for the second size or for the speed, so these are the defaults, 22 and
  // 100.
  EXPECT_EQ(s.LumpSize[1], 22.0f);
  EXPECT_EQ(s.RenderSpeed, 100);
}

// Each file is tried in two roles: named with --settings, where failing to read it is an error,
// and as the user's own file, where the program still has to start.
TEST(HackOptions, UnreadableSettingsFileIsNamed) {
  settings_test::TempDir dir;
  // A pipe that nobody writes to is refused at once instead of waited on.
  const std::filesystem::path fifo = dir.path() / "pipe.ini";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // One byte over the store's bound, which it would read as empty; sparse, so nothing large
  // is written.
  const std::filesystem::path large = dir.path() / "large.ini";
  // resize_file needs a file that exists, so a short one is written first and then stretched.
  settings_test::WriteBytes(large, "[Section]\r\n");
  std::filesystem::resize_file(large, kMaxIniFileBytes + 1);
  const std::filesystem::path dangling = dir.path() / "dangling.ini";
  // A link can be made without its target, and gone.ini is never created. Following the link fails
  // as for a missing file, but the link itself is there.
  std::filesystem::create_symlink(dir.path() / "gone.ini", dangling);
  const struct {
    std::filesystem::path file;
    std::string why;
  } cases[] = {
      {dir.path() / "missing.ini", "No such file or directory"},
      {dir.path(), "it is a folder"},
      {fifo, "it is no regular file"},
      {large, "it is over 256 MiB"},
      {dangling, "No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // The text that both roles share. The first expects exactly this, the second expects it with
    // the note on the defaults added.
    const std::string named = "cannot read the settings file \"" + c.file.string() + "\": " + c.why;
    // Given on the command line: refused, as a bad option is, without the usage.
    const ParsedOptions given = Parse({"--settings", c.file.string()});
    ASSERT_TRUE(std::holds_alternative<OptionsError>(given));
    const OptionsError& error = std::get<OptionsError>(given);
    EXPECT_EQ(error.message, named);
    EXPECT_FALSE(error.showUsage);
    EXPECT_EQ(error.exitStatus, 2);
    // The user's own file: named, and the defaults used, unless it is simply not there.
    const char* argv[] = {"purunimo", "--fullscreen"};
    // The third argument is the user's own settings file, which the hack starts from when it draws
    // full screen; hence --fullscreen in argv.
    const ParsedOptions own = ParseHackOptions(2, argv, c.file);
    ASSERT_TRUE(std::holds_alternative<HackOptions>(own));
    const HackOptions& options = std::get<HackOptions>(own);
    // Only missing.ini gives an empty note. The dangling link has the same reason, "No such file
    // or directory", yet is named, because the user did put something at that place.
    EXPECT_EQ(options.settingsNote,
              c.file.filename() == "missing.ini" ? "" : named + "; the defaults are used instead");
    EXPECT_EQ(options.settings.GridSize, kDefaultSettings.GridSize);
  }
}

TEST(HackOptions, UsageNamesEveryOptionOfItsProgramOnly) {
  const std::string hack = HackUsage(), render = RenderUsage();
  // Each name is looked for in both usages, present in one and absent from the other, so an option
  // listed for the wrong program fails as well as one left out.
  for (const char* option :
       {"--root", "--window-id ID", "--geometry WxH+X+Y", "--fps", "--delay US", "--xrm"}) {
    EXPECT_NE(hack.find(option), std::string::npos) << option;
    EXPECT_EQ(render.find(option), std::string::npos) << option;
  }
  // The value's name is part of the search: --size alone would also be found in --size1, which
  // belongs to both programs.
  for (const char* option : {"--out FILE", "--size WxH", "--time T", "--frames N"}) {
    EXPECT_EQ(hack.find(option), std::string::npos) << option;
    EXPECT_NE(render.find(option), std::string::npos) << option;
  }
  // One line in full, to fix the column where summaries start and the range and default that are
  // added to them.
  EXPECT_NE(hack.find("--grid N             lattice cells per axis, 5 to 40 (default 31)"),
            std::string::npos)
      << hack;
  // The version is in the second line of both, after the line that says how to call it.
  EXPECT_TRUE(hack.starts_with("usage: purunimo [options]\npurunimo " PURUNIMO_VERSION_TEXT ": "))
      << hack;
  EXPECT_TRUE(render.starts_with(
      "usage: purunimo-render [options]\npurunimo-render " PURUNIMO_VERSION_TEXT ": "));
}

// Both usages fit an 80-column terminal; a summary too long for one line goes on under its
// first word, with nothing lost at the break.
TEST(HackOptions, UsageLinesFitEightyColumns) {
  for (const std::string& usage : {HackUsage(), RenderUsage()}) {
    size_t start = 0;
    while (start < usage.size()) {
      const size_t end = usage.find('\n', start);
      // The length leaves out the newline. The limit is 79, so the last of the 80 columns stays
      // free, and EXPECT lets the loop go on to report further long lines.
      EXPECT_LE(end - start, 79u) << usage.substr(start, end - start);
      start = end + 1;
    }
  }
  const std::string hack = HackUsage();
  // The summary starts after 23 characters, and its first 56, up to "next's;", bring the line to
  // 79, just the limit. So the break comes there, in place of the space before "0:", and the
  // second line is indented by the same 23.
  EXPECT_NE(hack.find("  --delay US           least microseconds from one frame's start to the "
                      "next's;\n                       0: no wait, 0 to 10000000 (default 16667)\n"),
            std::string::npos)
      << hack;
}

}  // namespace
}  // namespace purunimo
