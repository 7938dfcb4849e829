// SPDX-License-Identifier: MIT
// Parsing the hack's and the renderer's command lines, and their usage texts, from the
// option table.
#include "options/hack_options.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <string>
#include <utility>

#include "common/version.h"
#include "common/whole_number.h"
#include "options/option_table.h"

namespace purunimo {
namespace {

// "WxH" with each side from low to high, else nothing.
std::optional<std::pair<int, int>> ParseSize(std::string_view text, int64_t low, int64_t high) {
  // The first x of either case splits the text, and neither side may be empty: "1024x768" splits
  // at 4 into "1024" and "768", while "x768" and "1024x" are no sizes.
  const size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos || x == 0 || x + 1 == text.size()) return std::nullopt;
  // A plus before either side is turned away here, whatever the number parser would make of it. In
  // a geometry the plus starts an offset, so ParseGeometry cuts it off before it calls this.
  if (text[0] == '+' || text[x + 1] == '+') return std::nullopt;
  const auto w = ParseWholeNumber(text.substr(0, x), low, high);
  const auto h = ParseWholeNumber(text.substr(x + 1), low, high);
  if (!w || !h) return std::nullopt;
  return std::pair{int(*w), int(*h)};
}

// X's geometry: "WxH", "+X+Y" or "WxH+X+Y", a minus for an offset from the right or bottom.
bool ParseGeometry(std::string_view text, const OptionEntry& entry, OptionValue& value) {
  if (text.starts_with("=")) text.remove_prefix(1);  // X's old spelling
  if (text.empty()) return false;
  // Where the first sign stands tells the form: at 0 there is a place but no size, nowhere there
  // is a size alone (substr then takes the whole text), elsewhere both. "800x600-0+20" gives 7, so
  // the size is "800x600" and the rest "-0+20".
  const size_t offsets = text.find_first_of("+-");
  if (offsets != 0) {
    const auto size = ParseSize(text.substr(0, offsets), entry.low, entry.high);
    if (!size) return false;
    value.width = size->first;
    value.height = size->second;
  }
  if (offsets == std::string_view::npos) return true;
  std::string_view rest = text.substr(offsets);
  // The search starts at 1 to pass over the first offset's own sign. In "-0+20" it finds 2, which
  // leaves "0" and "20". A single offset such as "+5" has no second sign and is refused.
  const size_t second = rest.find_first_of("+-", 1);
  if (second == std::string_view::npos) return false;
  const std::string_view xs = rest.substr(1, second - 1), ys = rest.substr(second + 1);
  // Digits only after each sign: "+-5" or "++5" are no offsets.
  if (xs.empty() || ys.empty() || !std::isdigit(static_cast<unsigned char>(xs[0])) ||
      !std::isdigit(static_cast<unsigned char>(ys[0]))) {
    return false;
  }
  const auto x = ParseWholeNumber(xs, 0, 65535), y = ParseWholeNumber(ys, 0, 65535);
  if (!x || !y) return false;
  // The signs are kept apart from the numbers because a zero cannot carry one: "-0" is flush with
  // the right edge, "+0" with the left.
  value.place = WindowPlace{int(*x), int(*y), rest[0] == '-', rest[second] == '-'};
  return true;
}

// One value for entry, or nothing when the text is not one.
std::optional<OptionValue> ParseValue(const OptionEntry& entry, std::string_view text) {
  OptionValue value;
  switch (entry.kind) {
    case OptionKind::Number:
    case OptionKind::Choice: {
      const auto number = ParseWholeNumber(text, entry.low, entry.high);
      if (!number) return std::nullopt;
      value.number = *number;
      return value;
    }
    case OptionKind::Size: {
      const auto size = ParseSize(text, entry.low, entry.high);
      if (!size) return std::nullopt;
      value.width = size->first;
      value.height = size->second;
      return value;
    }
    case OptionKind::Geometry:
      if (!ParseGeometry(text, entry, value)) return std::nullopt;
      return value;
    case OptionKind::Window:
      // 0 is ParseWindowId's answer for a text that is no id, so an id of 0 is refused along with
      // malformed ones.
      value.number = ParseWindowId(text);
      if (value.number == 0) return std::nullopt;
      return value;
    case OptionKind::Text:
      // An empty text counts as no value, so a text option written as "--name=" ends in an error.
      if (text.empty()) return std::nullopt;
      value.text = text;
      return value;
    case OptionKind::Flag:
      // Parse handles flags itself and does not come here with one; the value would go back as it
      // was made.
      break;
  }
  return value;
}

// Applies the words from left to right onto start's settings and stops at the first error.
// FromUserSettings runs it a second time with other start settings, so the result must depend on
// the arguments alone.
ParsedOptions Parse(int argc, const char* const* argv, unsigned program,
                    const Settings& start = kDefaultSettings) {
  HackOptions options;
  options.settings = start;
  for (int a = 1; a < argc; ++a) {
    const std::string_view word = argv[a];
    std::string_view name = word;
    if (name.starts_with("--")) {
      name.remove_prefix(2);
    } else if (name.starts_with("-")) {
      name.remove_prefix(1);
    } else {
      return OptionsError{"unexpected argument " + Quoted(word)};
    }
    std::optional<std::string_view> inlineValue;  // --grid=20
    // Only the first equals sign splits, so a value may hold more of them: "--out=a=b.png" gives
    // "out" and "a=b.png". An empty value after the sign still counts as given, and the next word
    // is then not taken for it.
    if (const size_t eq = name.find('='); eq != std::string_view::npos) {
      inlineValue = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    // Renamed before the lookup, so that -h and --h find the table's help entry.
    if (name == "h") name = "help";
    const OptionEntry* entry = FindOption(name, program);
    // An option that the X hack has and the Wayland program lacks gets a message of its own,
    // without the usage text (the false).
    if (!entry && program == kWaylandProgram && FindOption(name, kHackProgram)) {
      return OptionsError{Quoted(word) + " is an option of the X hack only", false};
    }
    if (!entry) return OptionsError{"unknown option " + Quoted(word)};
    // The option as the user typed it, dashes included, for the messages below. "--grid=20" has 9
    // characters; less the 2 of the value and 1 for the equals sign, 6 are left: "--grid".
    const std::string spelled =
        std::string(word.substr(0, word.size() - (inlineValue ? inlineValue->size() + 1 : 0)));

    OptionValue value;
    if (entry->kind == OptionKind::Flag) {
      if (inlineValue) return OptionsError{spelled + " takes no value"};
    } else {
      std::string_view text;
      if (inlineValue) {
        text = *inlineValue;
      } else if (a + 1 < argc) {
        // The next word is the value whatever it starts with, so a geometry like "-10-10" can
        // stand as a word of its own. Stepping a keeps the loop from reading it as an option.
        text = argv[++a];
      } else {
        return OptionsError{spelled + " needs " + ValueRange(*entry) + "; none given"};
      }
      const auto parsed = ParseValue(*entry, text);
      if (!parsed) {
        return OptionsError{spelled + " takes " + ValueRange(*entry) + ", not " + Quoted(text)};
      }
      value = *parsed;
    }
    // The skip comes after the value was read and checked: the option still uses up its value, and
    // a bad one is still an error.
    if (!entry->apply) continue;  // one of the daemon's options that means nothing here
    if (auto error = entry->apply(options, value)) return *error;
  }
  // Checked only after the loop, since --out may stand anywhere on the line. Help and version
  // write no picture and so need no file.
  if (program == kRenderProgram && options.out.empty() && !options.help && !options.version) {
    return OptionsError{"--out FILE.png is required"};
  }
  return options;
}

// A usage line is at most this wide, so that the text fits an 80-column terminal.
constexpr size_t kUsageWidth = 79;

// first, then words's words broken at blanks into lines of at most kUsageWidth columns, each
// further line indented by indent blanks (a word longer than a line stays whole).
std::string Wrapped(std::string first, std::string_view words, size_t indent) {
  std::string text = std::move(first);
  // Columns are counted in bytes, which equals what the terminal shows as long as the texts are
  // ASCII.
  size_t column = text.size();
  bool lineEmpty = text.empty();
  while (!words.empty()) {
    const size_t blank = words.find(' ');
    const std::string_view word = words.substr(0, blank);
    words = blank == std::string_view::npos ? std::string_view() : words.substr(blank + 1);
    if (word.empty()) continue;
    // The 1 is the blank before the word: from column 75 a word of 3 ends at 79 and fits, one of 4
    // would end at 80 and moves down. An empty line takes a word of any length, or an overlong one
    // would leave a blank line before it.
    if (!lineEmpty && column + 1 + word.size() > kUsageWidth) {
      text += "\n" + std::string(indent, ' ');
      column = indent;
      lineEmpty = true;
    }
    if (!lineEmpty) {
      text += ' ';
      ++column;
    }
    text += word;
    column += word.size();
    lineEmpty = false;
  }
  return text + "\n";
}

std::string Usage(std::string_view programName, unsigned program, std::string_view summary) {
  std::string text = "usage: " + std::string(programName) + " [options]\n" +
                     Wrapped(VersionLine(programName) + ":", summary, 0);
  for (const OptionGroup& group : OptionGroups()) {
    if (!(group.programs & program)) continue;
    text += std::string(group.title) + ":\n";
    for (const OptionEntry& entry : group.entries) {
      // A group can serve several programs while some of its entries do not, so each entry is
      // tested as well.
      if (!TakenBy(group, entry, program)) continue;
      std::string left = "  --" + std::string(entry.name);
      if (!entry.valueName.empty()) left += " " + std::string(entry.valueName);
      // Padded to 22 columns, plus the blank that Wrapped puts in, the summary starts at column
      // 23, the same as the indent of its further lines. A longer left side is not cut; its
      // summary starts one blank after it.
      if (left.size() < 22) left.resize(22, ' ');
      text += Wrapped(left, OptionSummary(entry), 23);
    }
  }
  text += "Every option may also be written with one dash (-grid 20).\n";
  return text;
}

}  // namespace

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up would be negative and pass for control bytes below
    // 0x20. As unsigned they go through unchanged, so UTF-8 file names stay readable.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      // Backslash, x, two hex digits and the closing zero: a newline becomes \x0A.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// The phrase must read well after both "needs" and "takes", as Parse's messages use it.
std::string ValueRange(const OptionEntry& entry) {
  const std::string low = std::to_string(entry.low), high = std::to_string(entry.high);
  switch (entry.kind) {
    case OptionKind::Number:
      return "a whole number from " + low + " to " + high;
    case OptionKind::Choice: {
      std::string text;
      for (size_t i = 0; i < entry.choiceNames.size(); ++i) {
        // The last name is joined with "or", the others with commas. Numbers count up from low, so
        // choiceNames must be in the order of the values: three names from 0 read "0 (a), 1 (b) or
        // 2 (c)".
        if (i) text += i + 1 == entry.choiceNames.size() ? " or " : ", ";
        text +=
            std::to_string(entry.low + int64_t(i)) + " (" + std::string(entry.choiceNames[i]) + ")";
      }
      return text;
    }
    case OptionKind::Size:
      return "a size WxH, each from " + low + " to " + high;
    case OptionKind::Geometry:
      return "a geometry WxH, +X+Y or WxH+X+Y, sizes from " + low + " to " + high;
    case OptionKind::Window:
      return "a window id, hex (0x...) or decimal";
    case OptionKind::Text:
      return entry.valueName == "FILE" ? "a file name" : "a value";
    case OptionKind::Flag:
      break;
  }
  return "no value";
}

std::string OptionSummary(const OptionEntry& entry) {
  std::string line(entry.help);
  // A range as wide as 0 to 2147483647 is no real limit to a reader and is left out of the help.
  if (entry.kind == OptionKind::Number && entry.high - entry.low < INT32_MAX) {
    line += ", " + std::to_string(entry.low) + " to " + std::to_string(entry.high);
  }
  if (entry.defaultValue) line += " (default " + std::to_string(*entry.defaultValue) + ")";
  return line;
}

std::string VersionLine(std::string_view program) {
  return std::string(program) + " " + PURUNIMO_VERSION_TEXT;
}

uint32_t ParseWindowId(std::string_view text) {
  uint64_t value = 0;
  int base = 10;
  // A bare "0x" is too short for the prefix, stays decimal and fails at its x.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  // At most ten digits, leading zeros included, keep the sum far inside 64 bits: ten hex digits
  // stay below 2 to the 40th. The 32-bit limit can therefore wait until the end.
  if (text.empty() || text.size() > 10) return 0;
  for (char c : text) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return 0;
    }
    value = value * base + digit;
  }
  // "4294967295" is the largest id; "4294967296" has ten digits too, passes the loop and becomes 0
  // here.
  return value <= 0xFFFFFFFFu ? static_cast<uint32_t>(value) : 0;
}

namespace {

// The command line parsed again from the user's settings file, where it gives no --settings
// and the file is there: every option given still overrides the file's settings.
ParsedOptions FromUserSettings(ParsedOptions parsed, int argc, const char* const* argv,
                               unsigned program,
                               const std::optional<std::filesystem::path>& userSettings) {
  auto* options = std::get_if<HackOptions>(&parsed);
  // An error from the first parse goes back before the file is looked at, so a bad command line is
  // reported the same with or without a settings file.
  if (!options || options->settingsFileGiven || !userSettings) return parsed;
  // A missing or unreadable one leaves the defaults, as the Windows saver has them without
  // its file; one that is there (a link that leads nowhere too) but not read is named.
  std::error_code error;
  // symlink_status looks at the link itself, so a link to nowhere counts as there and gets a note
  // below. A failed lookup goes into error instead of throwing, and the file then counts as
  // missing.
  if (!std::filesystem::exists(std::filesystem::symlink_status(*userSettings, error))) {
    return parsed;
  }
  if (const auto why = WhySettingsUnread(*userSettings)) {
    // options points into parsed, so the note travels with the result returned below.
    options->settingsNote = "cannot read the settings file " + Quoted(userSettings->string()) +
                            ": " + *why + "; the defaults are used instead";
    return parsed;
  }
  Settings fromFile;  // zero at start, as the saver's record
  LoadSettings(fromFile, *userSettings);
  // The first result does not tell which settings the options gave and which are defaults, so the
  // file's settings cannot be merged into it. The whole line is applied again on top of them
  // instead.
  return Parse(argc, argv, program, fromFile);
}

}  // namespace

ParsedOptions ParseHackOptions(int argc, const char* const* argv,
                               const std::optional<std::filesystem::path>& userSettings) {
  ParsedOptions parsed = Parse(argc, argv, kHackProgram);
  // The first parse is needed to learn the target, since any word on the line may set it. An error
  // has no target and passes on to FromUserSettings, which hands it back.
  const auto* options = std::get_if<HackOptions>(&parsed);
  if (options && options->target != HackTarget::OwnWindow &&
      options->target != HackTarget::FullScreen) {
    return parsed;
  }
  return FromUserSettings(std::move(parsed), argc, argv, kHackProgram, userSettings);
}

ParsedOptions ParseRenderOptions(int argc, const char* const* argv) {
  // No user settings file is consulted here: the picture starts from kDefaultSettings, so the same
  // command line does not draw differently for another user's file.
  return Parse(argc, argv, kRenderProgram);
}

ParsedOptions ParseWaylandOptions(int argc, const char* const* argv,
                                  const std::optional<std::filesystem::path>& userSettings) {
  return FromUserSettings(Parse(argc, argv, kWaylandProgram), argc, argv, kWaylandProgram,
                          userSettings);
}

std::optional<int> EndAfterOptions(const ParsedOptions& parsed, std::string_view program,
                                   const std::string& usage) {
  if (const auto* error = std::get_if<OptionsError>(&parsed)) {
    // A string_view need not end in a zero byte, so its length goes to printf with it.
    std::fprintf(stderr, "%.*s: %s\n", int(program.size()), program.data(), error->message.c_str());
    if (error->showUsage) std::fputs(usage.c_str(), stderr);
    return error->exitStatus;
  }
  const HackOptions& options = std::get<HackOptions>(parsed);
  // A note does not end the program: it is printed, also ahead of help or version, and the run
  // goes on with the defaults.
  if (!options.settingsNote.empty()) {
    std::fprintf(stderr, "%.*s: %s\n", int(program.size()), program.data(),
                 options.settingsNote.c_str());
  }
  // Help is tested first, so it wins when both help and version are given.
  if (options.help) {
    std::fputs(usage.c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("%s\n", VersionLine(program).c_str());
    return 0;
  }
  return std::nullopt;
}

std::string HackUsage() {
  return Usage("purunimo", kHackProgram,
               "three soft lumps drift, merge and turn. Without --root, --window-id or "
               "--fullscreen it opens a window of its own (Escape, q or the close box end it).");
}

std::string WaylandUsage() {
  return Usage("purunimo-wayland", kWaylandProgram,
               "three soft lumps drift, merge and turn on every output of a Wayland "
               "compositor until a key or a pointer button ends it.");
}

std::string RenderUsage() {
  return Usage("purunimo-render", kRenderProgram,
               "writes one frame of the saver (or an animation) as a PNG, without a display.");
}

}  // namespace purunimo
