// SPDX-License-Identifier: MIT
// LoadSettings end to end: what a settings file's bytes turn into in the record.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <span>
#include <string>
#include <variant>

#include "settings/settings.h"
#include "settings/settings_keys.h"
#include "settings_test_support.h"

namespace purunimo {
namespace {

namespace k = settings_keys;
using settings_test::TempDir;
using settings_test::WriteBytes;

// The values a load should leave in a Settings, in a form the case tables can spell out. It is an
// aggregate filled by position (tone, grid, wire, speed, then the three sizes), so changing the
// member order silently changes the meaning of each braced record below.
struct Record {
  int16_t tone, grid, wire, speed;
  float size1, size2, size3;
};
// What a load gives for keys that are absent or empty. Most cases start from it and change only
// the fields they are about, so they also check that the other settings kept their defaults.
constexpr Record kDefaults{1, 31, 0, 100, 30.0f, 22.0f, 25.0f};

// The value goes in exactly as given, blanks and quotes included, because those are what several
// cases test. The line always ends in CR LF; cases about other line ends or about blanks before
// the equals sign build their lines by hand.
std::string Key(std::string_view key, std::string_view value) {
  return std::string(key) + "=" + std::string(value) + "\r\n";
}
std::string InSection(std::string_view lines) { return "[Section]\r\n" + std::string(lines); }

// Uses EXPECT, so one run reports all the fields that differ. The sizes are compared exactly,
// which works because the expected ones, 27.5 among them, have an exact float form.
void ExpectRecord(const Settings& s, const Record& want) {
  EXPECT_EQ(s.ColorTone, want.tone);
  EXPECT_EQ(s.GridSize, want.grid);
  EXPECT_EQ(s.Wireframe, want.wire);
  EXPECT_EQ(s.RenderSpeed, want.speed);
  EXPECT_EQ(s.LumpSize[0], want.size1);
  EXPECT_EQ(s.LumpSize[1], want.size2);
  EXPECT_EQ(s.LumpSize[2], want.size3);
}

// No value means that no file is made at all, while an empty string makes a file of zero bytes;
// both are cases of their own. The record is fresh on each call, so a field whose value fails to
// convert shows its starting zero here.
Settings LoadFrom(const std::optional<std::string>& bytes) {
  TempDir dir;
  const auto file = SettingsFile(dir.path());
  if (bytes) WriteBytes(file, *bytes);
  Settings settings;
  LoadSettings(settings, file);
  return settings;
}

// Takes the record by value, so kDefaults stays untouched and calls can be nested to change two
// fields. The member pointer fits only the int16_t fields; the float size needs the helper after
// this one.
Record With(Record r, int16_t Record::*field, int16_t v) {
  r.*field = v;
  return r;
}
Record WithSize1(Record r, float v) {
  r.size1 = v;
  return r;
}

// One file and the record it should give. The name becomes part of the test's name, so within a
// table it must be unique and made of characters GoogleTest accepts there.
struct LoadCase {
  const char* name;
  std::optional<std::string> file;
  Record want;
};
// GoogleTest finds this by argument-dependent lookup and prints the name alone, rather than file
// contents that may run to megabytes.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class LoadSettingsTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadSettingsTest, GivesRecord) { ExpectRecord(LoadFrom(GetParam().file), GetParam().want); }

// Whole-number settings are floored first and checked against int16_t afterwards: 32767.9 becomes
// 32767 and is taken, while -32768.5 becomes -32769, is out of range and leaves the field at zero.
// Flooring is not truncation, so -0.5 gives -1. Sizes keep their fraction, and 1e39 is beyond the
// largest float, so that field stays zero too. An empty or blank value is different from a bad
// one: it gives the default.
const LoadCase kValueCases[] = {
    {"NoFile", std::nullopt, kDefaults},
    {"DialogDefaults",
     InSection(Key(k::kColorTone, " 1") + Key(k::kGridSize, " 31") + Key(k::kWireframe, " 0") +
               Key(k::kRenderSpeed, " 100") + Key(k::kLumpSize1, " 30") +
               Key(k::kLumpSize2, " 22") + Key(k::kLumpSize3, " 25")),
     kDefaults},
    {"AllSet",
     InSection(Key(k::kColorTone, " 2") + Key(k::kGridSize, " 40") + Key(k::kWireframe, " 1") +
               Key(k::kRenderSpeed, " 300") + Key(k::kLumpSize1, " 10") +
               Key(k::kLumpSize2, " 50") + Key(k::kLumpSize3, "-5")),
     {2, 40, 1, 300, 10.0f, 50.0f, -5.0f}},
    {"FractionFloors", InSection(Key(k::kColorTone, "2.9")), With(kDefaults, &Record::tone, 2)},
    {"NegativeFractionFloors", InSection(Key(k::kColorTone, "-0.5")),
     With(kDefaults, &Record::tone, -1)},
    {"NotANumberIsZero", InSection(Key(k::kGridSize, "abc")), With(kDefaults, &Record::grid, 0)},
    {"OutOfInt16IsZero", InSection(Key(k::kGridSize, "40000")), With(kDefaults, &Record::grid, 0)},
    {"Int16Limits", InSection(Key(k::kGridSize, "32767.9") + Key(k::kRenderSpeed, "-32768")),
     With(With(kDefaults, &Record::grid, 32767), &Record::speed, -32768)},
    {"BelowInt16AfterFloor", InSection(Key(k::kRenderSpeed, "-32768.5")),
     With(kDefaults, &Record::speed, 0)},
    {"SizeKeepsFraction", InSection(Key(k::kLumpSize1, "27.5")), WithSize1(kDefaults, 27.5f)},
    {"SizeFloatOverflowIsZero", InSection(Key(k::kLumpSize1, "1e39")), WithSize1(kDefaults, 0)},
    {"EmptyValueGivesDefault", InSection(Key(k::kColorTone, "") + Key(k::kGridSize, "   ")),
     kDefaults},
    {"BlanksAroundValue", InSection(Key(k::kColorTone, " \t 2 \t")),
     With(kDefaults, &Record::tone, 2)},
    {"BlanksAroundKey", InSection(" \t" + std::string(k::kColorTone) + " \t= 2\r\n"),
     With(kDefaults, &Record::tone, 2)},
    {"QuotedValue", InSection(Key(k::kColorTone, "\"2\"")), With(kDefaults, &Record::tone, 2)},
    {"SectionNameIgnoresCase", "[sEcTiOn]\r\n" + Key(k::kColorTone, "2"),
     With(kDefaults, &Record::tone, 2)},
    {"OtherSectionIgnored", "[Other]\r\n" + Key(k::kColorTone, "2"), kDefaults},
    {"LfLineEnds", "[Section]\n" + std::string(k::kColorTone) + "=2\n",
     With(kDefaults, &Record::tone, 2)},
    {"CrLineEnds",
     "[Section]\r" + std::string(k::kColorTone) + "=2\r" + std::string(k::kGridSize) + "=7",
     With(With(kDefaults, &Record::tone, 2), &Record::grid, 7)},
};
INSTANTIATE_TEST_SUITE_P(Values, LoadSettingsTest, ::testing::ValuesIn(kValueCases),
                         [](const auto& info) { return std::string(info.param.name); });

std::string BinaryGarbage() {
  // The seed is fixed and the standard defines the generator's sequence, so the bytes are the same
  // on every run and the expected defaults cannot fail by chance.
  std::mt19937 gen(12345);
  std::string bytes(64 * 1024, '\0');
  for (char& c : bytes) c = static_cast<char>(gen());
  return bytes;
}

// 10 MB of foreign keys, the setting at the very end: read in full, no cut-off.
std::string HugeText() {
  // The padding sits in a section of its own, so the load has to pass over all of it before it
  // meets the header it wants.
  std::string text = "[Noise]\r\n";
  while (text.size() < 10u * 1024 * 1024) text += "padding=xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\r\n";
  return text + InSection(Key(k::kColorTone, "2"));
}

// Puts the byte order mark first, then each code unit as two bytes in the order the mark
// announces.
std::string Utf16(std::u16string_view text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t unit : text) {
    // The unit 0x8272 splits into hi 0x82 and lo 0x72, written as 82 72 in big endian and 72 82 in
    // little endian.
    const char hi = static_cast<char>(unit >> 8), lo = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? hi : lo;
    bytes += bigEndian ? lo : hi;
  }
  return bytes;
}

// Damaged, oddly encoded or repetitive files must still load, with the readable settings kept. The
// first of two equal keys wins (2, then 0, gives 2), and a second section of the same name is not
// read, so its grid size of 7 leaves the default 31. Strings holding a NUL are built with an
// explicit length, since a plain literal would be cut there; the value with a NUL after the 2
// reads as 2.
const LoadCase kBadFileCases[] = {
    {"EmptyFile", std::string(), kDefaults},
    {"BinaryGarbage", BinaryGarbage(), kDefaults},
    {"TenMegabytes", HugeText(), With(kDefaults, &Record::tone, 2)},
    {"LinesWithoutEquals",
     InSection(std::string(k::kColorTone) + "\r\n" + std::string(k::kColorTone) + " 0\r\n" +
               Key(k::kColorTone, "2")),
     With(kDefaults, &Record::tone, 2)},
    {"NulBytes",
     InSection(Key(k::kColorTone, std::string(" 2\0 9", 5)) + std::string("\x83\x4f\0", 3) +
               "=7\r\n"),
     With(kDefaults, &Record::tone, 2)},
    {"BrokenShiftJis", InSection("\x83=5\r\n\xfc\xfc\xfc\r\n" + Key(k::kColorTone, "2") + "\x90"),
     With(kDefaults, &Record::tone, 2)},
    // A lead byte before ']' swallows it, so this header names no section we know.
    {"LeadByteEatsBracket", "[Section\x83]\r\n" + Key(k::kColorTone, "2"), kDefaults},
    {"Utf8Bom", "\xEF\xBB\xBF" + InSection("\xE8\x89\xB2\xE8\xAA\xBF=2\r\n"),
     With(kDefaults, &Record::tone, 2)},
    // The mark decides: Shift-JIS names after it are no keys.
    {"Utf8BomThenShiftJis", "\xEF\xBB\xBF" + InSection(Key(k::kColorTone, "2")), kDefaults},
    {"Utf16LeBom", Utf16(u"[Section]\r\n色調=2\r\n", false), With(kDefaults, &Record::tone, 2)},
    {"Utf16BeBom", Utf16(u"[Section]\r\n色調=2\r\n", true), With(kDefaults, &Record::tone, 2)},
    {"Utf32Bom", std::string("\xFF\xFE\0\0", 4) + Utf16(u"[Section]\r\n", false), kDefaults},
    {"KeyGivenTwice", InSection(Key(k::kColorTone, "2") + Key(k::kColorTone, "0")),
     With(kDefaults, &Record::tone, 2)},
    {"SectionGivenTwice",
     InSection(Key(k::kColorTone, "2")) + "[section]\r\n" + Key(k::kGridSize, "7"),
     With(kDefaults, &Record::tone, 2)},
    {"CommentIsNoKey", InSection(";" + Key(k::kColorTone, "2")), kDefaults},
};
INSTANTIATE_TEST_SUITE_P(BadFiles, LoadSettingsTest, ::testing::ValuesIn(kBadFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The bytes of a file given without a path (a page's chosen file): what the saver would read
// from them, into a record that starts at zero, or why they are refused.
struct BytesCase {
  const char* name;
  std::string bytes;
  std::optional<Record> want;  // nothing: refused
  // Compared only when want is empty. The default suits the refusals for lack of settings, so only
  // the case that is too large names another error.
  SettingsBytesError error = SettingsBytesError::kNoSettings;
};
void PrintTo(const BytesCase& c, std::ostream* os) { *os << c.name; }

// size bytes in all, a comment filling up what the key does not take.
std::string OfSize(std::size_t size, const std::string& keys) {
  // The semicolon opens a comment line that runs to the end of the bytes, so the filler adds no
  // key. The size asked for must be at least that of this text, or the unsigned subtraction below
  // wraps round.
  const std::string text = InSection(keys) + ";";
  return text + std::string(size - text.size(), 'x');
}

// The limit itself is still accepted and one byte more is refused. Bytes that hold no setting with
// a value are refused, where a file with the same content would give the defaults. Once accepted,
// missing keys get their defaults as in a file: a grid size of 7 alone leaves the tone at 1.
const BytesCase kBytesCases[] = {
    {"AtTheLimit", OfSize(kMaxSettingsBytes, Key(k::kColorTone, "2")),
     Record{2, 31, 0, 100, 30.0f, 22.0f, 25.0f}},
    {"TooLarge", OfSize(kMaxSettingsBytes + 1, Key(k::kColorTone, "2")), std::nullopt,
     SettingsBytesError::kTooLarge},
    {"Empty", "", std::nullopt},
    {"OtherSectionOnly", "[Other]\r\n" + Key(k::kColorTone, "2"), std::nullopt},
    {"OnlyEmptyValues", InSection(Key(k::kColorTone, "") + Key(k::kGridSize, "  ")), std::nullopt},
    // A file an editor saved in UTF-16 reads as the same file in Shift-JIS.
    {"Utf16Keys", Utf16(u"[Section]\r\n色調=2\r\n", false),
     Record{2, 31, 0, 100, 30.0f, 22.0f, 25.0f}},
    {"ShiftJisKeys",
     InSection(Key(k::kColorTone, " 2") + Key(k::kGridSize, " 40") + Key(k::kWireframe, " 1") +
               Key(k::kRenderSpeed, " 300") + Key(k::kLumpSize1, " 10") +
               Key(k::kLumpSize2, " 50") + Key(k::kLumpSize3, "-5")),
     Record{2, 40, 1, 300, 10.0f, 50.0f, -5.0f}},
    {"Utf8Bom",
     "\xEF\xBB\xBF" + InSection("\xE3\x82\xB0\xE3\x83\xAA\xE3\x83\x83\xE3\x83\x89\xE3\x82\xB5"
                                "\xE3\x82\xA4\xE3\x82\xBA=7\r\n"),
     Record{1, 7, 0, 100, 30.0f, 22.0f, 25.0f}},
    // A value that does not convert leaves the field as the record had it: zero.
    {"FailedConversionStaysZero", InSection(Key(k::kColorTone, "x") + Key(k::kGridSize, "7")),
     Record{0, 7, 0, 100, 30.0f, 22.0f, 25.0f}},
};

class LoadSettingsFromBytesTest : public ::testing::TestWithParam<BytesCase> {};

TEST_P(LoadSettingsFromBytesTest, GivesRecordOrRefuses) {
  const BytesCase& c = GetParam();
  const auto read = LoadSettingsFromBytes(c.bytes);
  // The ASSERT in each branch ends the test on the wrong alternative, before std::get would throw.
  if (c.want) {
    ASSERT_TRUE(std::holds_alternative<Settings>(read));
    ExpectRecord(std::get<Settings>(read), *c.want);
  } else {
    ASSERT_TRUE(std::holds_alternative<SettingsBytesError>(read));
    EXPECT_EQ(std::get<SettingsBytesError>(read), c.error);
  }
}
INSTANTIATE_TEST_SUITE_P(Bytes, LoadSettingsFromBytesTest, ::testing::ValuesIn(kBytesCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Whatever the bytes give, the same bytes as a file give too.
TEST(LoadSettingsFromBytes, SameRecordAsTheFileWithThoseBytes) {
  // Spans let one loop run over two arrays of different lengths.
  for (std::span<const LoadCase> cases :
       {std::span<const LoadCase>(kValueCases), std::span<const LoadCase>(kBadFileCases)}) {
    for (const LoadCase& c : cases) {
      if (!c.file) continue;
      SCOPED_TRACE(c.name);
      const auto read = LoadSettingsFromBytes(*c.file);
      // Refused bytes have no record to compare and are passed over: an empty file loads as
      // defaults, but the same zero bytes are refused.
      if (const Settings* settings = std::get_if<Settings>(&read)) {
        // LoadFrom starts from a fresh record as well, so values that fail to convert leave the
        // same zeros on both sides.
        const Settings fromFile = LoadFrom(c.file);
        ExpectRecord(*settings, {fromFile.ColorTone, fromFile.GridSize, fromFile.Wireframe,
                                 fromFile.RenderSpeed, fromFile.LumpSize[0], fromFile.LumpSize[1],
                                 fromFile.LumpSize[2]});
      }
    }
  }
}

// Something exists at the path but cannot be read as a file, and the load treats it like a missing
// one.
TEST(LoadSettingsFile, DirectoryAtPathGivesDefaults) {
  TempDir dir;
  std::filesystem::create_directory(SettingsFile(dir.path()));
  Settings settings;
  LoadSettings(settings, SettingsFile(dir.path()));
  ExpectRecord(settings, kDefaults);
}

TEST(LoadSettingsFile, FailedConversionKeepsFieldAsItWas) {
  TempDir dir;
  WriteBytes(SettingsFile(dir.path()),
             InSection(Key(k::kColorTone, "x") + Key(k::kLumpSize2, "x")));
  Settings settings;
  // 7 and 8 differ both from zero and from the defaults 1 and 22, so the checks can tell a field
  // left alone from one that was reset.
  settings.ColorTone = 7;
  settings.LumpSize[1] = 8.0f;
  LoadSettings(settings, SettingsFile(dir.path()));
  EXPECT_EQ(settings.ColorTone, 7);
  EXPECT_EQ(settings.LumpSize[1], 8.0f);
}

TEST(LoadSettingsFile, ProcessRecordReadsFromProgramFolder) {
  TempDir dir;
  WriteBytes(SettingsFile(dir.path()), InSection(Key(k::kRenderSpeed, " 250")));
  // Pins the file's name and its place directly in the folder. The u8 literal keeps the name
  // independent of the compiler's execution character set.
  EXPECT_EQ(SettingsFile(dir.path()), dir.path() / std::filesystem::path(u8"ぷるにも.ini"));
  // This record is shared by the whole process and is not restored, so a later test in the same
  // process would see the values loaded here.
  LoadSettings(TheSettings(), SettingsFile(dir.path()));
  EXPECT_EQ(TheSettings().RenderSpeed, 250);
  EXPECT_EQ(TheSettings().GridSize, 31);
}

}  // namespace
}  // namespace purunimo
