// SPDX-License-Identifier: MIT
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
#include "settings_encoding_fixture.h"
#include "settings_test_support.h"

namespace purunimo {
namespace {

namespace k = settings_keys;
namespace fs = std::filesystem;
using settings_test::ReadBytes;
using settings_test::TempDir;
using settings_test::WriteBytes;

using namespace settings_encoding;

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
  const std::string before = "\xFF\xFE" + Utf16("[Section]\r\n", false) +
                             std::string("\x00\xD8", 2) + Utf16("=x\r\nk=1\r\n", false) + "\x07";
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
  EXPECT_EQ(SaveIniEntries(k::kSection, Entries(kNewValues), file), SaveFailure::kEncoding);
  EXPECT_EQ(ReadBytes(file), utf32);
  fs::remove(file);
  ASSERT_EQ(SaveIniEntries(k::kSection, Entries(kNewValues), file), SaveFailure::kNone);
}

}  // namespace
}  // namespace purunimo
