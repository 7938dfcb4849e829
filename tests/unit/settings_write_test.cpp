// SPDX-License-Identifier: MIT
// WriteIni against our own INI store: the exact bytes it leaves, and the writes it refuses.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "settings/settings.h"
#include "settings/settings_keys.h"
#include "settings_test_support.h"

namespace purunimo {
namespace {

namespace k = settings_keys;
namespace fs = std::filesystem;
using settings_test::ReadBytes;
using settings_test::TempDir;
using settings_test::WriteBytes;

// Up to C++23 operator+ does not join a std::string and a string_view, so the expected texts copy
// each key constant first.
std::string S(std::string_view a) { return std::string(a); }

// googletest builds a new fixture object for each test, so every test starts in a TempDir of its
// own with no settings file until Write or Afterwards makes one.
class WriteIniTest : public ::testing::Test {
 protected:
  TempDir dir_;
  // Must stay declared below dir_: members are initialised in declaration order and this one calls
  // dir_.path().
  fs::path file_ = SettingsFile(dir_.path());

  bool Write(std::string_view key, std::string_view value) {
    return WriteIni(k::kSection, key, value, file_);
  }
  // Seeds the file, makes one write and returns the whole file, so a test compares the untouched
  // bytes along with the changed ones. Some tests call it twice on one path; the second seed has
  // to replace what the first call left. EXPECT_TRUE lets the byte comparison run even after a
  // refused write, which shows what was left on disk.
  std::string Afterwards(std::string_view before, std::string_view key, std::string_view value) {
    WriteBytes(file_, before);
    EXPECT_TRUE(Write(key, value));
    return ReadBytes(file_);
  }
};

TEST_F(WriteIniTest, NewFileHoldsTheDialogsKeysInOrder) {
  const std::pair<std::string_view, std::string_view> writes[] = {
      {k::kColorTone, " 1"},     {k::kGridSize, " 31"},  {k::kWireframe, " 0"},
      {k::kRenderSpeed, " 100"}, {k::kLumpSize1, " 30"}, {k::kLumpSize2, " 22"},
      {k::kLumpSize3, " 25"}};
  // The first write creates the file and its section line; each later one appends to what the
  // previous one left, so the line order is the call order. ASSERT stops at the first refusal,
  // since the text expected below needs all seven.
  for (auto [key, value] : writes) ASSERT_TRUE(Write(key, value));
  EXPECT_EQ(ReadBytes(file_), "[Section]\r\n" + S(k::kColorTone) + "= 1\r\n" + S(k::kGridSize) +
                                  "= 31\r\n" + S(k::kWireframe) + "= 0\r\n" + S(k::kRenderSpeed) +
                                  "= 100\r\n" + S(k::kLumpSize1) + "= 30\r\n" + S(k::kLumpSize2) +
                                  "= 22\r\n" + S(k::kLumpSize3) + "= 25\r\n");
  // The UTF-8 spelling on disk is what Wine maps the Japanese file name to.
  EXPECT_TRUE(fs::exists(dir_.path() / "\xE3\x81\xB7\xE3\x82\x8B\xE3\x81\xAB\xE3\x82\x82.ini"));
  // Reading drops the blank the dialog puts before the digits.
  EXPECT_EQ(ReadIni(k::kSection, k::kGridSize, file_), "31");
}

// Everything up to and including '=' survives, with its indent and blanks; everything after it is
// the old value, "; old" included. So "  K = 0 ; old" written with " 2" becomes "  K = 2", the
// blank coming from the value. The same key under [Other] comes first in the file and must not be
// taken for a match.
TEST_F(WriteIniTest, ExistingKeyReplacedInPlaceAndForeignLinesKept) {
  const std::string before = "; kept\n[Other]\n" + S(k::kColorTone) + "=9\n[Section]\n  " +
                             S(k::kColorTone) + " = 0 ; old\nnot a key\n\n[Tail]\ny = 2 \n";
  const std::string after = "; kept\n[Other]\n" + S(k::kColorTone) + "=9\n[Section]\n  " +
                            S(k::kColorTone) + " = 2\nnot a key\n\n[Tail]\ny = 2 \n";
  EXPECT_EQ(Afterwards(before, k::kColorTone, " 2"), after);
}

// The insertion point is straight after the last key line, not at the end of the section: the
// blank line and ";tail" stay below the new key. The added line ends in a bare \n like its
// neighbours.
TEST_F(WriteIniTest, NewKeyFollowsTheSectionsLastKey) {
  const std::string before = "[Section]\n" + S(k::kColorTone) + "= 1\n\n;tail\n[Other]\nx=1\n";
  const std::string after = "[Section]\n" + S(k::kColorTone) + "= 1\n" + S(k::kGridSize) +
                            "= 31\n\n;tail\n[Other]\nx=1\n";
  EXPECT_EQ(Afterwards(before, k::kGridSize, " 31"), after);
}

TEST_F(WriteIniTest, NewKeyInEmptySectionAndAtEndWithoutLineEnd) {
  // The section name matches without regard to case, and the file keeps its own spelling. With no
  // key to follow, the new line goes directly under the header.
  EXPECT_EQ(Afterwards("[SECTION]\r\n[Other]\r\n", k::kWireframe, " 1"),
            "[SECTION]\r\n" + S(k::kWireframe) + "= 1\r\n[Other]\r\n");
  // The last line has no line end, so one must be added before the new key; otherwise the two
  // would run together as "= 1" plus the key name.
  EXPECT_EQ(Afterwards("[Section]\r\n" + S(k::kColorTone) + "= 1", k::kGridSize, " 5"),
            "[Section]\r\n" + S(k::kColorTone) + "= 1\r\n" + S(k::kGridSize) + "= 5\r\n");
}

TEST_F(WriteIniTest, MissingSectionAppendedAtEnd) {
  // Here too the unfinished last line is closed before the header is added, with no blank line
  // between the sections.
  EXPECT_EQ(Afterwards("[Other]\r\nx=1", k::kColorTone, " 2"),
            "[Other]\r\nx=1\r\n[Section]\r\n" + S(k::kColorTone) + "= 2\r\n");
  // A file using bare \n gets \n for the added lines. The value "-1" has no leading blank and none
  // is put in after '='.
  EXPECT_EQ(Afterwards("[Other]\nx=1\n", k::kColorTone, "-1"),
            "[Other]\nx=1\n[Section]\n" + S(k::kColorTone) + "=-1\n");
}

TEST_F(WriteIniTest, KanjiWithBracketTrailByteIsNoSectionEnd) {
  // ゾ is 0x83 0x5D: its second byte is ']' and must not end the section name.
  const std::string zo = "\x83\x5D";
  // Write targets [Section], so a=1 under the kanji section must stay as it is and a new section
  // is appended.
  EXPECT_EQ(Afterwards("[" + zo + "]\r\na=1\r\n", "a", "2"),
            "[" + zo + "]\r\na=1\r\n[Section]\r\n" + "a=2\r\n");
  // Works on the file the call above left. The name has to match as a whole two-byte character for
  // a=1 to be found, and the read with "A" shows that key names ignore case.
  EXPECT_TRUE(WriteIni(zo, "a", "3", file_));
  EXPECT_EQ(ReadIni(zo, "A", file_), "3");
}

TEST_F(WriteIniTest, KeyNameEndingAtNulReplacedInPlace) {
  // The length is given because a string_view made from a plain literal would stop at the NUL: 11
  // bytes for the header line and 7 for "k\0x=5\r\n" make 18. The name counts as "k", yet the
  // bytes between the NUL and '=' stay in the file.
  const std::string_view before("[Section]\r\nk\0x=5\r\n", 18);
  EXPECT_EQ(Afterwards(before, "k", "6"), std::string_view("[Section]\r\nk\0x=6\r\n", 18));
}

TEST_F(WriteIniTest, Utf8BomKeptAndTheKeyWrittenInUtf8) {
  EXPECT_EQ(Afterwards("\xEF\xBB\xBF[Section]\r\n", k::kColorTone, " 0"),
            "\xEF\xBB\xBF[Section]\r\n\xE8\x89\xB2\xE8\xAA\xBF= 0\r\n");
}

TEST_F(WriteIniTest, NamesCutTo128Characters) {
  const std::string longKey(100, 'k');
  const std::string kanji = "\x8a\xbf";  // one character, two bytes
  std::string key = longKey;
  for (int i = 0; i < 40; ++i) key += kanji;  // 140 characters
  ASSERT_TRUE(Write(key, "v"));
  std::string cut = longKey;
  // 100 letters and 28 kanji are 128 characters but 156 bytes. A limit counted in bytes would keep
  // only 14 kanji, so this tells the two apart.
  for (int i = 0; i < 28; ++i) cut += kanji;
  EXPECT_EQ(ReadBytes(file_), "[Section]\r\n" + cut + "=v\r\n");
  EXPECT_EQ(ReadIni(k::kSection, key, file_), "v");  // a read cuts the name the same way
}

// Each case prepares the path, tries one write and expects false with nothing changed.
struct RefusedCase {
  // Becomes the end of the test's name, so it must be unique in the table and hold only letters
  // and digits.
  const char* name;
  void (*prepare)(const fs::path& dir, const fs::path& file);
  // Views, not copies: what they point to must outlive the table, which literals and the
  // namespace-scope strings below do.
  std::string_view section, key, value;
};
// googletest finds this by argument-dependent lookup and prints the case's name in messages;
// without it the struct would appear as a dump of raw bytes.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

void Nothing(const fs::path&, const fs::path&) {}
void ReadOnlyFile(const fs::path&, const fs::path& file) {
  WriteBytes(file, "[Section]\r\nx=1\r\n");
  fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
}
void DirectoryAtPath(const fs::path&, const fs::path& file) { fs::create_directory(file); }
// No file to rewrite in place, and none can be made beside it.
void NoFileAndTemporaryFileBlocked(const fs::path&, const fs::path& file) {
  fs::create_directory(fs::path(file).concat(".tmp"));
}
void Utf32File(const fs::path&, const fs::path& file) {
  WriteBytes(file, std::string_view("\xFF\xFE\0\0[\0\0\0S\0\0\0]\0\0\0", 16));
}
// A pair code page 932 leaves unassigned has no form in a UTF-8 file.
void Utf8File(const fs::path&, const fs::path& file) {
  WriteBytes(file, "\xEF\xBB\xBF[Section]\r\n");
}

// 127 letters, a lead byte and one more: cut to 128 characters the lead byte ends it.
const std::string kLongSectionEndingInLead = std::string(127, 'S') + "\x81-";
// Blank, quote, 256 letters, quote, blank: 260 bytes. Defined above kRefused because the table
// takes a view of it while it is being initialised.
const std::string kLongValue = " \"" + std::string(256, 'v') + "\" ";

const RefusedCase kRefused[] = {
    {"ReadOnlyFile", ReadOnlyFile, k::kSection, k::kColorTone, " 1"},
    {"DirectoryAtPath", DirectoryAtPath, k::kSection, k::kColorTone, " 1"},
    {"NoFileAndTemporaryFileBlocked", NoFileAndTemporaryFileBlocked, k::kSection, k::kColorTone,
     " 1"},
    {"Utf32File", Utf32File, k::kSection, k::kColorTone, " 1"},
    {"UnassignedPairIntoUtf8File", Utf8File, k::kSection, "k\x85\x40", " 1"},
    // 纊 in NEC's row, where 0xFA5C is its form: it would read back as the other.
    {"SecondSpellingIntoUtf8File", Utf8File, k::kSection, "k", "\xED\x40"},
    {"EmptyKey", Nothing, k::kSection, "", " 1"},
    {"EqualsInKey", Nothing, k::kSection, "a=b", " 1"},
    {"LineBreakInValue", Nothing, k::kSection, k::kColorTone, " 1\r\n[Evil]"},
    {"LineBreakInSection", Nothing, "A\nB", k::kColorTone, " 1"},
    {"BracketInSection", Nothing, "A]B", k::kColorTone, " 1"},
    // The closing ']' would be read as the trail byte of the section's last character.
    {"LoneLeadByteEndsSection", Nothing, "\xE8", "\x92", "\x04"},
    {"LoneLeadByteEndsCutSection", Nothing, std::string_view(kLongSectionEndingInLead), "k", "1"},
    // Written through the platform's service, these would lose the byte or change it.
    {"LoneLeadByteInsideSection", Nothing, "S\xE8-", "k", "1"},
    {"LoneLeadByteEndsKey", Nothing, k::kSection, "k\x92", "1"},
    {"LoneLeadByteEndsValue", Nothing, k::kSection, "k", "\x04\xE8"},
    {"KeyOpensLikeSection", Nothing, k::kSection, "[k", "1"},
    {"KeyOpensLikeComment", Nothing, k::kSection, ";k", "1"},
    {"BlankBeforeKey", Nothing, k::kSection, " k", "1"},
    {"TabAfterSection", Nothing, "Section\t", "k", "1"},
    {"ValueReadsBackCut", Nothing, k::kSection, "k", kLongValue},
};

class WriteIniRefusedTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(WriteIniRefusedTest, ReturnsFalseAndChangesNothing) {
  TempDir dir;
  const fs::path file = SettingsFile(dir.path());
  GetParam().prepare(dir.path(), file);
  // Counts names of any kind, so a stray directory would show up as well as a stray file.
  const auto entries = [&dir] {
    int n = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir.path())) ++n;
    return n;
  };
  const int entriesBefore = entries();
  // Asks for a regular file rather than for mere existence: in DirectoryAtPath the path exists but
  // has no bytes to read.
  const bool existed = fs::is_regular_file(file);
  const std::string before = existed ? ReadBytes(file) : "";
  EXPECT_FALSE(WriteIni(GetParam().section, GetParam().key, GetParam().value, file));
  EXPECT_EQ(fs::is_regular_file(file), existed);
  if (existed) {
    EXPECT_EQ(ReadBytes(file), before);
  }
  EXPECT_EQ(entries(), entriesBefore);  // no temporary file left behind
}

INSTANTIATE_TEST_SUITE_P(Refused, WriteIniRefusedTest, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

// Makes a folder take no new file while it lives: without write permission, or for root
// (whom permissions do not stop) immutable, where the file system allows that.
class NoNewFiles {
 public:
  explicit NoNewFiles(const fs::path& dir) : dir_(dir) {
    if (geteuid() != 0) {
      // Replaces the folder's mode. Creating, renaming and deleting entries need write permission
      // on the folder, while opening a file already in it does not, so an in-place rewrite remains
      // possible.
      fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
      on_ = true;
    } else {
      on_ = std::system(("chattr +i '" + dir.string() + "' 2>/dev/null").c_str()) == 0;
    }
  }
  // Has to undo the block before the TempDir goes, since entries cannot be deleted from a locked
  // folder either. A guard that never took hold changes nothing.
  ~NoNewFiles() {
    if (!on_) return;
    if (geteuid() != 0) {
      fs::permissions(dir_, fs::perms::owner_all);
    } else {
      [[maybe_unused]] int rc = std::system(("chattr -i '" + dir_.string() + "'").c_str());
    }
  }
  bool on() const { return on_; }

 private:
  fs::path dir_;
  bool on_ = false;
};

TEST(WriteIniFolder, FolderTakingNoNewFileRewritesTheFileInPlace) {
  TempDir dir;
  const fs::path file = SettingsFile(dir.path());
  WriteBytes(file, "[Section]\r\nx=1\r\n");
  {
    // The inner block ends the lock before the .tmp directory is created below. GTEST_SKIP returns
    // from the test, and the guard's destructor still runs before that of dir.
    NoNewFiles guard(dir.path());
    if (!guard.on()) GTEST_SKIP() << "no way here to keep new files out of a folder";
    EXPECT_TRUE(WriteIni(k::kSection, "x", "2", file));
  }
  // A name taken by something else blocks the temporary file the same way.
  fs::create_directory(fs::path(file).concat(".tmp"));
  EXPECT_TRUE(WriteIni(k::kSection, "y", "3", file));
  // Both keys present shows that the second rewrite started from the result of the first.
  EXPECT_EQ(ReadBytes(file), "[Section]\r\nx=2\r\ny=3\r\n");
  EXPECT_TRUE(fs::is_directory(fs::path(file).concat(".tmp")));
}

TEST(WriteIniFolder, FolderThatCannotHoldFilesFails) {
  TempDir dir;
  const fs::path notAFolder = dir.path() / "plain";
  settings_test::WriteBytes(notAFolder, "x");
  // Here the parent of the settings path is a regular file, and on the next line it does not
  // exist; WriteIni must neither replace the one nor create the other.
  EXPECT_FALSE(WriteIni(k::kSection, k::kColorTone, " 1", SettingsFile(notAFolder)));
  EXPECT_FALSE(WriteIni(k::kSection, k::kColorTone, " 1", SettingsFile(dir.path() / "missing")));
  EXPECT_EQ(settings_test::ReadBytes(notAFolder), "x");
}

}  // namespace
}  // namespace purunimo
