// SPDX-License-Identifier: MIT
// The pieces under LoadSettings and WriteIni: the key bytes, Shift-JIS name matching,
// the line grammar of lookups, the 255-byte value limit and the number grammar.
#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <optional>
#include <string>

#include "settings/cp932_table.h"
#include "settings/ini_file.h"
#include "settings/ini_text.h"
#include "settings/settings.h"
#include "settings/settings_keys.h"
#include "settings/settings_number.h"
#include "settings/shift_jis.h"
#include "settings_test_support.h"

namespace purunimo {
namespace {

namespace k = settings_keys;

// The code of a character in the checked-in table, read backwards: the first one that is
// not a second spelling.
std::string ByTable(char16_t c) {
  for (int row = 0; row < 50; ++row) {
    for (int column = 0; column < 188; ++column) {
      if (cp932::kDoubleByte[row][column] != c) continue;
      // The rows cover three separate runs of lead bytes: 0 to 30 give 0x81 to 0x9F, 31 to 46 give
      // 0xE0 to 0xEF, and 47 to 49 give 0xFA to 0xFC.
      const int lead = row < 31 ? 0x81 + row : row < 47 ? 0xE0 + row - 31 : 0xFA + row - 47;
      // 0x7F is not a trail byte, so the columns jump over it: column 62 gives 0x7E, column 63
      // gives 0x80 and column 187 gives 0xFC.
      const int trail = column < 63 ? 0x40 + column : 0x41 + column;
      // Some characters sit in the table twice. The loop meets 纊 at 0xED40 before its usual code
      // 0xFA5C, and without this skip it would return the first. The binary search needs
      // kSecondSpellings in ascending order.
      if (std::binary_search(std::begin(cp932::kSecondSpellings),
                             std::end(cp932::kSecondSpellings), lead << 8 | trail)) {
        continue;
      }
      return {static_cast<char>(lead), static_cast<char>(trail)};
    }
  }
  return "<not in the table>";
}

// Through the C library's converter; where it has none for the code page (a cross build's
// sysroot ships no gconv modules), through the checked-in table of the published mapping.
std::string ToCodePage932(const std::string& utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
      // For 色, bytes E8 89 B2, the sum below is 8 << 12 | 9 << 6 | 0x32 = U+8272. Where plain char
      // is signed, E8 without this cast would be negative and pass for ASCII.
      const unsigned char b = static_cast<unsigned char>(utf8[i]);
      if (b < 0x80) {
        out.push_back(static_cast<char>(b));
        ++i;
        continue;
      }
      // The names' other characters all take three bytes in UTF-8.
      out += ByTable(static_cast<char16_t>((b & 0x0F) << 12 | (utf8[i + 1] & 0x3F) << 6 |
                                           (utf8[i + 2] & 0x3F)));
      i += 3;
    }
    return out;
  }
  std::string in = utf8;
  std::string out(in.size() * 2, '\0');
  char* inPtr = in.data();
  char* outPtr = out.data();
  size_t inLeft = in.size(), outLeft = out.size();
  const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1)) return "<not convertible>";
  // outLeft counts the bytes not written. こぶの大きさ1 is 19 bytes in UTF-8 and gets a 38-byte buffer;
  // 25 are left over, so 13 remain.
  out.resize(out.size() - outLeft);
  return out;
}

// The expected bytes are converted from the readable names at run time, so a wrong byte in a
// constant shows up here. This relies on the literals being compiled as UTF-8.
TEST(SettingsKeys, AreTheJapaneseNamesInCodePage932) {
  EXPECT_EQ(k::kSection, "Section");
  EXPECT_EQ(k::kColorTone, ToCodePage932("色調"));
  EXPECT_EQ(k::kGridSize, ToCodePage932("グリッドサイズ"));
  EXPECT_EQ(k::kWireframe, ToCodePage932("ワイヤーフレーム表示"));
  EXPECT_EQ(k::kRenderSpeed, ToCodePage932("レンダリング速度"));
  EXPECT_EQ(k::kLumpSize1, ToCodePage932("こぶの大きさ1"));
  EXPECT_EQ(k::kLumpSize2, ToCodePage932("こぶの大きさ2"));
  EXPECT_EQ(k::kLumpSize3, ToCodePage932("こぶの大きさ3"));
}

struct NameCase {
  const char* name;
  std::string_view a, b;
  bool equal;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }
// In the NotFolded cases the second bytes differ by 0x20, just like 'A' and 'a', so a fold blind
// to lead bytes would call them equal. Double-byte letters need their own shifts: 0x21 for
// full-width Latin (0x8260 to 0x8281), 0x20 for Greek (0x839F to 0x83BF), 0x31 for these Cyrillic
// ones (0x844F to 0x8480).
const NameCase kNameCases[] = {
    {"AsciiFolds", "Section", "sECTION", true},
    {"TrailByteNotFolded", "\x83\x41", "\x83\x61", false},  // ア and ッ
    {"TrailBackslash", "\x95\x5c", "\x95\x5c", true},       // 表
    {"TrailBackslashIsNotAscii", "\x95\x5c", "\x95\x7c", false},
    {"FullWidthLatinFolds", "\x82\x60\x82\x79", "\x82\x81\x82\x9a", true},     // ＡＺ, ａｚ
    {"GreekFolds", "\x83\x9f", "\x83\xbf", true},                              // Α, α
    {"CyrillicFoldsAcrossGap", "\x84\x4f\x84\x50", "\x84\x80\x84\x81", true},  // О П, о п
    {"LengthsDiffer", "Sectio", "Section", false},
    {"LoneLeadBytesCompareAsBytes", "\x83", "\x83", true},
    // After a lead byte 'A' is a trail byte, so 'A' and 'a' are not letters here.
    {"AsciiLetterAsTrailNotFolded",
     "\x83"
     "A",
     "\x83"
     "a",
     false},
};
class NameMatchTest : public ::testing::TestWithParam<NameCase> {};
TEST_P(NameMatchTest, Compares) {
  EXPECT_EQ(EqualIgnoringCase(GetParam().a, GetParam().b), GetParam().equal);
  EXPECT_EQ(EqualIgnoringCase(GetParam().b, GetParam().a), GetParam().equal);
}
// GoogleTest takes only letters, digits and underscores in these names and needs them unique,
// which binds the name column of the table.
INSTANTIATE_TEST_SUITE_P(Names, NameMatchTest, ::testing::ValuesIn(kNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct LookupCase {
  const char* name;
  std::string_view text, section, key;
  std::optional<std::string> want;
};
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }
// The wanted value separates an absent key (nullopt) from a key with an empty value (""). The rows
// with a NUL inside give an explicit length, because a string_view made from a bare literal would
// end at that NUL.
const LookupCase kLookups[] = {
    {"Plain", "[S]\r\nk=v\r\n", "S", "k", "v"},
    {"KeyIgnoresCase", "[S]\r\nKey=v", "s", "kEY", "v"},
    {"BlanksInsideBrackets", "  [ S ]  junk\nk=v", "S", "k", "v"},
    {"HeaderWithoutBracket", "[S\nk=v", "S", "k", "v"},
    {"EmptyValue", "[S]\nk=\n", "S", "k", ""},
    {"MissingKey", "[S]\nj=v\n", "S", "k", std::nullopt},
    {"KeyBeforeAnySection", "k=v\n[S]\n", "S", "k", std::nullopt},
    {"EqualsInValueKept", "[S]\nk==a=b\n", "S", "k", "=a=b"},
    {"MismatchedQuotesKept", "[S]\nk=\"v'\n", "S", "k", "\"v'"},
    {"SingleQuotesStripped", "[S]\nk=' v '\n", "S", "k", " v "},
    {"KatakanaTrailNotFolded", "[S]\n\x83\x61=1\n", "S", "\x83\x41", std::nullopt},
    {"KanjiTrailBracketInSection", "[\x83\x5d]\nk=v\n", "\x83\x5d", "k", "v"},
    // The platform's service reads names up to a NUL; so do we.
    {"NulEndsKeyName", std::string_view("[S]\nk\0x=v\n", 11), "S", "k", "v"},
    {"NulEndsSectionName", std::string_view("[S\0q]\nk=v\n", 11), "S", "k", "v"},
};
class LookupTest : public ::testing::TestWithParam<LookupCase> {};
TEST_P(LookupTest, Finds) {
  EXPECT_EQ(IniLookup(GetParam().text, GetParam().section, GetParam().key), GetParam().want);
}
INSTANTIATE_TEST_SUITE_P(Lookups, LookupTest, ::testing::ValuesIn(kLookups),
                         [](const auto& info) { return std::string(info.param.name); });

// For b, 254 letters and one two-byte character make 256 bytes. A cut at 255 would leave the lead
// byte 0x8A alone, so the whole character goes and 254 letters remain.
TEST(ReadIniLimits, ValueCutTo255BytesWithoutSplittingACharacter) {
  settings_test::TempDir dir;
  const auto file = SettingsFile(dir.path());
  settings_test::WriteBytes(file, "[S]\r\na=" + std::string(300, 'x') +
                                      "\r\nb=" + std::string(254, 'x') + "\x8a\xbf" + "\r\n");
  EXPECT_EQ(ReadIni("S", "a", file), std::string(255, 'x'));
  EXPECT_EQ(ReadIni("S", "b", file), std::string(254, 'x'));
}

TEST(ReadIniLimits, Utf16FileValuesComeBackInShiftJis) {
  settings_test::TempDir dir;
  const auto file = SettingsFile(dir.path());
  // k=2ア followed by ヿ, which code page 932 lacks.
  const std::string_view le(
      "\xFF\xFE[\0S\0]\0\r\0\n\0k\0=\0"
      "2\0\xA2\x30\xFF\x30",
      22);
  // The literal is split before the 2 because \0 followed directly by 2 would be read as the
  // single octal escape \02.
  settings_test::WriteBytes(file, le);
  EXPECT_EQ(ReadIni("S", "k", file), "2\x83\x41?");
}

TEST(ReadIniLimits, FileOf70MegabytesIsReadAndRewritten) {
  settings_test::TempDir dir;
  const auto file = SettingsFile(dir.path());
  std::string filler;
  // Each line is 1 + 97 + 2 = 100 bytes, 70,000,000 in all. They are comment lines, which the
  // rewrite must carry over unchanged.
  for (int i = 0; i < 700000; ++i) filler += ";" + std::string(97, 'x') + "\r\n";
  settings_test::WriteBytes(file, "[S]\r\nk=7\r\n" + filler);
  EXPECT_EQ(ReadIni("S", "k", file), "7");
  EXPECT_TRUE(WriteIni("S", "k", "8", file));
  // EXPECT_EQ would print both 70 MB strings on a failure.
  EXPECT_TRUE(settings_test::ReadBytes(file) == "[S]\r\nk=8\r\n" + filler);
}

TEST(ReadIniLimits, OversizedFileReadsAsEmpty) {
  settings_test::TempDir dir;
  const auto file = SettingsFile(dir.path());
  settings_test::WriteBytes(file, "[S]\r\nk=v\r\n");
  // Growing the file pads it with zeros and keeps the k=v line at its start, so the empty result
  // below comes from the size, one byte over the limit, and not from a missing key.
  std::filesystem::resize_file(file, kMaxIniFileBytes + 1);
  EXPECT_EQ(ReadIni("S", "k", file), "");
  EXPECT_FALSE(WriteIni("S", "k", "w", file));
}

struct NumberCase {
  const char* name;
  std::string_view text;
  std::optional<double> value;
};
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }
// Too small and too large are treated differently: 1e-400 becomes 0, while 1e400 is refused.
// strtod would accept inf, nan and 0x10 and would stop quietly after the 12 of 12abc, so its
// result alone does not give this grammar.
const NumberCase kNumbers[] = {
    {"DialogPositive", " 31", 31},
    {"DialogNegative", "-5", -5},
    {"PlusSign", "+7", 7},
    {"Blanks", " \t42\t ", 42},
    {"Fraction", "27.5", 27.5},
    {"TrailingPoint", "3.", 3},
    {"LeadingPoint", "-.25", -0.25},
    {"Exponent", "1e2", 100},
    {"SignedExponent", "25E-1", 2.5},
    {"Underflow", "1e-400", 0},
    {"Overflow", "1e400", std::nullopt},
    {"LongOverflow", "123456789e999999999999", std::nullopt},
    {"Empty", "", std::nullopt},
    {"OnlySign", "-", std::nullopt},
    {"OnlyPoint", ".", std::nullopt},
    {"BareExponent", "1e", std::nullopt},
    {"Infinity", "inf", std::nullopt},
    {"NaN", "nan", std::nullopt},
    {"Hex", "0x10", std::nullopt},
    {"Thousands", "1,000", std::nullopt},
    {"DecimalComma", "2,5", std::nullopt},
    {"BlankAfterSign", "- 5", std::nullopt},
    {"TwoNumbers", "1 2", std::nullopt},
    {"TrailingText", "12abc", std::nullopt},
    {"FullWidthDigits", "\x82\x50", std::nullopt},
};
class NumberTest : public ::testing::TestWithParam<NumberCase> {};
TEST_P(NumberTest, Parses) { EXPECT_EQ(ParseSettingNumber(GetParam().text), GetParam().value); }
INSTANTIATE_TEST_SUITE_P(Numbers, NumberTest, ::testing::ValuesIn(kNumbers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingNumberStorage, IntegersFloorAndFitInt16) {
  EXPECT_EQ(ParseSettingInt16("2.9"), int16_t{2});
  EXPECT_EQ(ParseSettingInt16("-0.5"), int16_t{-1});
  EXPECT_EQ(ParseSettingInt16("-32768"), int16_t{-32768});
  EXPECT_EQ(ParseSettingInt16("32767.99"), int16_t{32767});
  EXPECT_EQ(ParseSettingInt16("32768"), std::nullopt);
  // The range applies after flooring: 32767.99 becomes 32767 and fits, while -32768.01 becomes
  // -32769 and does not.
  EXPECT_EQ(ParseSettingInt16("-32768.01"), std::nullopt);
}

TEST(SettingNumberStorage, SizesRoundToFloatAndRejectOverflow) {
  EXPECT_EQ(ParseSettingFloat("0.1"), 0.1f);
  EXPECT_EQ(ParseSettingFloat("3.4028234663852886e38"), std::numeric_limits<float>::max());
  EXPECT_EQ(ParseSettingFloat("1e39"), std::nullopt);
  EXPECT_EQ(ParseSettingFloat("-1e39"), std::nullopt);
  // Just below half a last place above FLT_MAX still rounds down to it.
  EXPECT_EQ(ParseSettingFloat("3.40282356779733e38"), std::numeric_limits<float>::max());
  // This is exactly halfway between FLT_MAX and 2^128. The tie goes to the even neighbour, 2^128,
  // which a float cannot hold.
  EXPECT_EQ(ParseSettingFloat("3.4028235677973366e38"), std::nullopt);
}

}  // namespace
}  // namespace purunimo
