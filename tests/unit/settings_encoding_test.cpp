// The settings file in every encoding an editor saves it in: the values read, a save with
// and without changes that leaves every byte outside the values, the mark and the line
// ends as they were, and the detection that keeps a Shift-JIS file as it always was read.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "settings/ini_file.h"
#include "settings/settings.h"
#include "settings/settings_keys.h"
#include "settings/text_encoding.h"
#include "settings_test_support.h"

namespace purunimo {
namespace {

namespace k = settings_keys;
namespace fs = std::filesystem;
using settings_test::ReadBytes;
using settings_test::TempDir;
using settings_test::WriteBytes;

constexpr std::array<std::string_view, 7> kKeys = {k::kColorTone,   k::kGridSize,  k::kWireframe,
                                                   k::kRenderSpeed, k::kLumpSize1, k::kLumpSize2,
                                                   k::kLumpSize3};
// The same names as an editor saving UTF-8 writes them.
constexpr std::array<std::string_view, 7> kUtf8Keys = {
    "\xE8\x89\xB2\xE8\xAA\xBF",  // 色調
    "\xE3\x82\xB0\xE3\x83\xAA\xE3\x83\x83\xE3\x83\x89\xE3\x82\xB5\xE3\x82\xA4\xE3\x82\xBA",
    "\xE3\x83\xAF\xE3\x82\xA4\xE3\x83\xA4\xE3\x83\xBC\xE3\x83\x95\xE3\x83\xAC\xE3\x83\xBC\xE3\x83"
    "\xA0\xE8\xA1\xA8\xE7\xA4\xBA",
    "\xE3\x83\xAC\xE3\x83\xB3\xE3\x83\x80\xE3\x83\xAA\xE3\x83\xB3\xE3\x82\xB0\xE9\x80\x9F\xE5\xBA"
    "\xA6",
    "\xE3\x81\x93\xE3\x81\xB6\xE3\x81\xAE\xE5\xA4\xA7\xE3\x81\x8D\xE3\x81\x95" "1",
    "\xE3\x81\x93\xE3\x81\xB6\xE3\x81\xAE\xE5\xA4\xA7\xE3\x81\x8D\xE3\x81\x95" "2",
    "\xE3\x81\x93\xE3\x81\xB6\xE3\x81\xAE\xE5\xA4\xA7\xE3\x81\x8D\xE3\x81\x95" "3"};

// ぷるにも in each form, for a comment line of the user's own.
constexpr std::string_view kSjisName = "\x82\xd5\x82\xe9\x82\xc9\x82\xe0";
constexpr std::string_view kUtf8Name = "\xE3\x81\xB7\xE3\x82\x8B\xE3\x81\xAB\xE3\x82\x82";

using Values = std::array<std::string_view, 7>;
const Values kFileValues = {" 2", " 40", " 1", " 250", " 10", " 50", " 12"};
const Values kNewValues = {" 0", " 5", " 0", " 10", " 30", " 22", " 25"};

enum class Form { kShiftJis, kUtf8, kUtf8Mark, kUtf16Le, kUtf16Be };

// UTF-8 to UTF-16 units, written out independently of the code under test.
std::string Utf16(std::string_view utf8, bool bigEndian) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = n == 1 ? b : b & (0x7F >> n);
    for (int j = 1; j < n; ++j) c = c << 6 | (static_cast<unsigned char>(utf8[i + j]) & 0x3F);
    i += n;
    std::vector<char32_t> units;
    if (c >= 0x10000) {
      units = {0xD800 + ((c - 0x10000) >> 10), 0xDC00 + ((c - 0x10000) & 0x3FF)};
    } else {
      units = {c};
    }
    for (char32_t u : units) {
      const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
      out += bigEndian ? hi : lo;
      out += bigEndian ? lo : hi;
    }
  }
  return out;
}

// A file as a user keeps it: a comment and a section of their own around ours, a blank
// before one '=', a line in scripts Shift-JIS lacks where the encoding can hold them. The
// values are the dialog's texts, so a save of the same values gives the same bytes.
std::string UserFile(Form form, const Values& values, std::string_view eol) {
  const bool sjis = form == Form::kShiftJis;
  const auto& keys = sjis ? kKeys : kUtf8Keys;
  std::string text = "; " + std::string(sjis ? kSjisName : kUtf8Name) + std::string(eol);
  text += "[Section]" + std::string(eol);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    text += std::string(keys[i]) + (i == 1 ? " =" : "=") + std::string(values[i]) +
            std::string(eol);
  }
  text += "[Other]" + std::string(eol) + "x=" + (sjis ? "1" : "caf\xC3\xA9 \xF0\x9F\x98\x80") +
          std::string(eol);
  switch (form) {
    case Form::kUtf8Mark:
      return "\xEF\xBB\xBF" + text;
    case Form::kUtf16Le:
      return "\xFF\xFE" + Utf16(text, false);
    case Form::kUtf16Be:
      return "\xFE\xFF" + Utf16(text, true);
    default:
      return text;
  }
}

std::vector<IniEntry> Entries(const Values& values) {
  std::vector<IniEntry> entries;
  for (std::size_t i = 0; i < kKeys.size(); ++i) entries.push_back({kKeys[i], std::string(values[i])});
  return entries;
}

struct EncodingCase {
  const char* name;
  Form form;
  std::string_view eol;
};
void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }

class SettingsEncodingTest : public ::testing::TestWithParam<EncodingCase> {
 protected:
  TempDir dir_;
  fs::path file_ = SettingsFile(dir_.path());
};

TEST_P(SettingsEncodingTest, ValuesReadAndOnlyTheValuesChangeOnSave) {
  const auto [name, form, eol] = GetParam();
  WriteBytes(file_, UserFile(form, kFileValues, eol));
  Settings read;
  LoadSettings(read, file_);
  EXPECT_EQ(read.ColorTone, 2);
  EXPECT_EQ(read.GridSize, 40);
  EXPECT_EQ(read.Wireframe, 1);
  EXPECT_EQ(read.RenderSpeed, 250);
  EXPECT_EQ(read.LumpSize[0], 10.0f);
  EXPECT_EQ(read.LumpSize[1], 50.0f);
  EXPECT_EQ(read.LumpSize[2], 12.0f);

  ASSERT_TRUE(WriteIniEntries(k::kSection, Entries(kFileValues), file_));
  EXPECT_EQ(ReadBytes(file_), UserFile(form, kFileValues, eol)) << "saved without changes";
  ASSERT_TRUE(WriteIniEntries(k::kSection, Entries(kNewValues), file_));
  EXPECT_EQ(ReadBytes(file_), UserFile(form, kNewValues, eol)) << "saved with changes";
  EXPECT_EQ(fs::directory_iterator(dir_.path())->path(), file_);  // nothing beside it
}

const EncodingCase kEncodings[] = {
    {"ShiftJisCrLf", Form::kShiftJis, "\r\n"}, {"ShiftJisLf", Form::kShiftJis, "\n"},
    {"Utf8CrLf", Form::kUtf8, "\r\n"},         {"Utf8Lf", Form::kUtf8, "\n"},
    {"Utf8Mark", Form::kUtf8Mark, "\r\n"},     {"Utf16LeMark", Form::kUtf16Le, "\r\n"},
    {"Utf16BeMarkLf", Form::kUtf16Be, "\n"},
};
INSTANTIATE_TEST_SUITE_P(Encodings, SettingsEncodingTest, ::testing::ValuesIn(kEncodings),
                         [](const auto& info) { return std::string(info.param.name); });


std::string Line(std::string_view key, std::string_view value) {
  return std::string(key) + "=" + std::string(value) + "\r\n";
}

// Without a mark only the keys tell: the ones found in Shift-JIS win, as the file was
// always read; UTF-8 counts only where no Shift-JIS key is there.
TEST(SettingsEncodingDetection, ShiftJisKeysDecideAndUtf8OnlyWhereNoneIsFound) {
  TempDir dir;
  const fs::path file = SettingsFile(dir.path());
  // What the old program left in a UTF-8 file: the user's lines, then its own in Shift-JIS.
  const std::string mixed = "[Section]\r\n" + Line(kUtf8Keys[0], " 2") + Line(kKeys[0], " 0");
  WriteBytes(file, mixed);
  Settings read;
  LoadSettings(read, file);
  EXPECT_EQ(read.ColorTone, 0);
  ASSERT_TRUE(WriteIni(k::kSection, kKeys[0], " 1", file));
  EXPECT_EQ(ReadBytes(file), "[Section]\r\n" + Line(kUtf8Keys[0], " 2") + Line(kKeys[0], " 1"));

  // No key in either: the file is Shift-JIS to the store, as it always was.
  const std::string commentOnly = "; " + std::string(kUtf8Name) + "\r\n";
  WriteBytes(file, commentOnly);
  ASSERT_TRUE(WriteIni(k::kSection, kKeys[0], " 1", file));
  EXPECT_EQ(ReadBytes(file), commentOnly + "[Section]\r\n" + Line(kKeys[0], " 1"));

  // Names in UTF-8 alone: a UTF-8 file, though its bytes are valid Shift-JIS too.
  WriteBytes(file, "[section]\n" + std::string(kUtf8Keys[0]) + " = 2\n");
  EXPECT_TRUE(ShiftJisToUtf8(ReadBytes(file)).has_value());
  Settings utf8;
  LoadSettings(utf8, file);
  EXPECT_EQ(utf8.ColorTone, 2);
  // One key at a time finds the file as the dialog's seven do.
  ASSERT_TRUE(WriteIni(k::kSection, kKeys[6], " 45", file));
  ASSERT_TRUE(WriteIni(k::kSection, kKeys[0], " 0", file));
  EXPECT_EQ(ReadBytes(file), "[section]\n" + std::string(kUtf8Keys[0]) + " = 0\n" +
                                 std::string(kUtf8Keys[6]) + "= 45\n");
}

// A UTF-16 file's units go through the edit as they were, even those that make no
// character: a lone surrogate, an odd last byte.
TEST(SettingsEncodingDetection, Utf16KeepsUnitsThatAreNoCharacters) {
  TempDir dir;
  const fs::path file = SettingsFile(dir.path());
  const std::string before = "\xFF\xFE" + Utf16("[Section]\r\n", false) + std::string("\x00\xD8", 2) +
                             Utf16("=x\r\nk=1\r\n", false) + "\x07";
  WriteBytes(file, before);
  ASSERT_TRUE(WriteIni(k::kSection, "k", "22", file));
  EXPECT_EQ(ReadBytes(file), "\xFF\xFE" + Utf16("[Section]\r\n", false) +
                                 std::string("\x00\xD8", 2) + Utf16("=x\r\nk=22\r\n", false) +
                                 "\x07");
}

TEST(SettingsEncodingDetection, UnwritableEncodingNamesItsCause) {
  TempDir dir;
  const fs::path file = SettingsFile(dir.path());
  const std::string utf32("\xFF\xFE\0\0[\0\0\0", 8);
  WriteBytes(file, utf32);
  EXPECT_FALSE(WriteIniEntries(k::kSection, Entries(kNewValues), file));
  EXPECT_EQ(LastSaveFailure(), SaveFailure::kEncoding);
  EXPECT_EQ(ReadBytes(file), utf32);
  fs::remove(file);
  ASSERT_TRUE(WriteIniEntries(k::kSection, Entries(kNewValues), file));
  EXPECT_EQ(LastSaveFailure(), SaveFailure::kNone);
}

}  // namespace
}  // namespace purunimo
