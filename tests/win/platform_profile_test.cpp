// SPDX-License-Identifier: MIT
// The settings store on Windows: a round trip through the profile service of the
// running locale, a file written under code page 932 read and rewritten under 1252, and
// the platform's service beside our own store on files where the two once differed.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "platform/win32/profile_win32.h"
#include "settings/ini_file.h"
#include "settings/settings.h"
#include "settings/settings_keys.h"
#include "settings_test_support.h"

namespace purunimo {
namespace {

namespace fs = std::filesystem;
namespace k = settings_keys;
using settings_test::ReadBytes;
using settings_test::TempDir;

const std::string_view kKeys[7] = {k::kColorTone, k::kGridSize,  k::kWireframe, k::kRenderSpeed,
                                   k::kLumpSize1, k::kLumpSize2, k::kLumpSize3};

bool WriteAll(const fs::path& file, const std::string_view (&values)[7]) {
  bool ok = true;
  for (int i = 0; i < 7; ++i) ok = WriteIni(k::kSection, kKeys[i], values[i], file) && ok;
  return ok;
}

std::string Lines(const std::string_view (&values)[7]) {
  std::string text = "[Section]\r\n";
  for (int i = 0; i < 7; ++i) text += std::string(kKeys[i]) + "=" + std::string(values[i]) + "\r\n";
  return text;
}

bool RecordIs(const Settings& s, int16_t tone, int16_t grid, int16_t wire, int16_t speed, float a,
              float b, float c) {
  return s.ColorTone == tone && s.GridSize == grid && s.Wireframe == wire &&
         s.RenderSpeed == speed && s.LumpSize[0] == a && s.LumpSize[1] == b && s.LumpSize[2] == c;
}

// Installs the Windows backend for one test and puts the default back afterwards.
class Win32SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallWin32Settings(); }
  void TearDown() override { SetProfileBackend(nullptr); }
};

TEST_F(Win32SettingsTest, ProgramFolderIsTheExecutables) {
  wchar_t exe[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  EXPECT_EQ(ProgramFolder(), fs::path(exe).parent_path());
  EXPECT_EQ(SettingsPath().filename().wstring(), L"\u3077\u308b\u306b\u3082.ini");
}

TEST_F(Win32SettingsTest, RoundTripThroughTheProfileService) {
  TempDir dir;
  const fs::path file = SettingsFile(dir.path());
  const std::string_view dialog[7] = {" 2", " 40", " 1", " 250", " 10", " 50", "-5"};
  ASSERT_TRUE(WriteAll(file, dialog));

  Settings settings;
  LoadSettings(settings, file);
  EXPECT_TRUE(RecordIs(settings, 2, 40, 1, 250, 10, 50, -5));
  EXPECT_EQ(ReadIni(k::kSection, k::kGridSize, file), "40");

  const std::string bytes = ReadBytes(file);
  if (ProfileServicePath(file)) {
    // The platform's own service: Windows keeps the blank after '=', Wine drops it.
    const std::string_view bare[7] = {"2", "40", "1", "250", "10", "50", "-5"};
    EXPECT_TRUE(bytes == Lines(dialog) || bytes == Lines(bare)) << bytes;
  } else {
    EXPECT_EQ(bytes, Lines(dialog));
  }
}

TEST_F(Win32SettingsTest, ReadOnlyFileRefusesTheWrite) {
  TempDir dir;
  const fs::path file = SettingsFile(dir.path());
  const std::string_view values[7] = {"1", "31", "0", "100", "30", "22", "25"};
  ASSERT_TRUE(WriteAll(file, values));
  const std::string before = ReadBytes(file);
  ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(WriteIni(k::kSection, k::kColorTone, " 2", file));
  SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(ReadBytes(file), before);
}

// The dialog's save: the bytes of one write per key, through whichever store the locale
// takes, the file replaced whole; a copy an earlier save left beside it goes, unread.
TEST_F(Win32SettingsTest, SaveGivesTheBytesOfOneWritePerKeyAndLeavesNothingBeside) {
  TempDir byKey, bySave;
  const std::string_view values[7] = {" 2", " 40", " 1", " 250", " 10", " 50", "-5"};
  std::vector<IniEntry> entries;
  for (int i = 0; i < 7; ++i) entries.push_back({kKeys[i], std::string(values[i])});
  for (const bool existing : {false, true}) {
    const fs::path one = SettingsFile(byKey.path()), all = SettingsFile(bySave.path());
    if (existing) {
      for (const fs::path& file : {one, all})
        settings_test::WriteBytes(file, "; mine\r\n[Section]\r\nx=1\r\n");
      settings_test::WriteBytes(IniTemporaryFile(all), "[Section]\r\nx=2\r\n");
    }
    ASSERT_TRUE(WriteAll(one, values));
    ASSERT_TRUE(WriteIniEntries(k::kSection, entries, all));
    EXPECT_EQ(ReadBytes(all), ReadBytes(one)) << existing;
    EXPECT_EQ(ReadIni(k::kSection, "x", all), existing ? "1" : "");
    std::vector<fs::path> beside;
    for (const auto& entry : fs::directory_iterator(bySave.path())) beside.push_back(entry.path());
    EXPECT_EQ(beside, std::vector<fs::path>{all}) << existing;
    fs::remove(one);
    fs::remove(all);
  }
}

TEST(ProfileServicePathTest, OnlyLosslessShiftJisPathsUseTheService) {
  const fs::path japanese = fs::path(L"C:\\tmp") / L"\u3077\u308b\u306b\u3082.ini";
  const fs::path accented = fs::path(L"C:\\caf\u00e9") / L"x.ini";
  if (GetACP() != 932) {
    EXPECT_FALSE(ProfileServicePath(japanese));
    EXPECT_FALSE(ProfileServicePath(L"C:\\tmp\\x.ini"));
    return;
  }
  EXPECT_EQ(ProfileServicePath(japanese), "C:\\tmp\\\x82\xd5\x82\xe9\x82\xc9\x82\xe0.ini");
  EXPECT_EQ(ProfileServicePath(L"C:\\tmp\\x.ini"), "C:\\tmp\\x.ini");
  EXPECT_FALSE(ProfileServicePath(accented));
}

TEST(PassesThroughCodePage932, OnlyBytesThatComeBackUnchanged) {
  EXPECT_TRUE(PassesThroughCodePage932(""));
  EXPECT_TRUE(PassesThroughCodePage932("Section"));
  for (std::string_view key : kKeys) EXPECT_TRUE(PassesThroughCodePage932(key));
  EXPECT_FALSE(PassesThroughCodePage932("\x92"));       // a lead byte alone
  EXPECT_FALSE(PassesThroughCodePage932("k\x85\x40"));  // an unassigned pair
  EXPECT_FALSE(PassesThroughCodePage932("\xED\x40"));   // 纊 again, where 0xFA5C is its form
}

// --- The same file under two code pages ---------------------------------------------
//
// A process cannot change its own code page, so the test starts this program again
// under each locale. Under Wine a child started through CreateProcess keeps its
// parent's code page whatever its environment says, so the child is started by the
// Unix `wine` command with LANG and LC_ALL set. The child does its one job from a
// static initializer, before the test framework starts, and exits with a code.

constexpr std::wstring_view kChildVariable = L"PURUNIMO_SETTINGS_CHILD";
// Values without a leading blank: Wine's profile service stores those as Windows does.
const std::string_view kCrossValues[7] = {"2", "40", "1", "250", "10", "50", "-5"};

enum ChildExit : DWORD {
  kChildOk = 0,
  kWrongCodePage = 10,
  kWrongBackend = 11,
  kWriteFailed = 12,
  kWrongRecord = 13,
  kFreshWriteFailed = 14,
};

DWORD RunChild(std::string_view job, const fs::path& dir) {
  InstallWin32Settings();
  const fs::path file = SettingsFile(dir);
  if (job == "write") {
    if (GetACP() != 932) return kWrongCodePage;
    if (!ProfileServicePath(file)) return kWrongBackend;
    return WriteAll(file, kCrossValues) ? kChildOk : kWriteFailed;
  }
  if (GetACP() != 1252) return kWrongCodePage;
  if (ProfileServicePath(file)) return kWrongBackend;
  Settings settings;
  LoadSettings(settings, file);
  if (!RecordIs(settings, 2, 40, 1, 250, 10, 50, -5)) return kWrongRecord;
  if (!WriteAll(file, kCrossValues)) return kWriteFailed;
  fs::create_directory(dir / "fresh");
  return WriteAll(SettingsFile(dir / "fresh"), kCrossValues) ? kChildOk : kFreshWriteFailed;
}

fs::path ResultFile(const fs::path& dir, std::wstring_view job) {
  return dir / (std::wstring(job) + L".result");
}

// "write|<dir>" or "reread|<dir>" in the child's environment. The parent cannot wait
// for a program started through a Unix command, so the child leaves its exit code in
// <dir>/<job>.result.
const bool childDone = [] {
  const wchar_t* request = _wgetenv(std::wstring(kChildVariable).c_str());
  if (!request) return false;
  const std::wstring text = request;
  const std::size_t bar = text.find(L'|');
  if (bar == std::wstring::npos) ExitProcess(2);
  const std::wstring job = text.substr(0, bar);
  const fs::path dir = text.substr(bar + 1);
  const DWORD code = RunChild(job == L"write" ? "write" : "reread", dir);
  // Written aside and renamed, so the parent never reads half a result.
  const fs::path result = ResultFile(dir, job);
  std::ofstream(fs::path(result).concat(L".part")) << code;
  std::error_code ec;
  fs::rename(fs::path(result).concat(L".part"), result, ec);
  ExitProcess(code);
}();

bool RunningUnderWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// Runs this program under locale, doing job on dir; its exit code, or -1 when it gave
// none. `timeout` ends a child that hangs, so nothing outlives the test.
long RunUnderLocale(std::wstring_view locale, std::wstring_view job, const fs::path& dir) {
  wchar_t exe[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  std::wstring command = L"Z:\\usr\\bin\\env LANG=" + std::wstring(locale) + L" LC_ALL=" +
                         std::wstring(locale) + L" \"" + std::wstring(kChildVariable) + L"=" +
                         std::wstring(job) + L"|" + dir.wstring() + L"\" timeout 120 wine \"" +
                         exe + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    ADD_FAILURE() << "cannot start the child (error " << GetLastError() << ")";
    return -1;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  const fs::path result = ResultFile(dir, job);
  for (int waited = 0; waited < 1300 && !fs::exists(result); ++waited) Sleep(100);
  long code = -1;
  std::ifstream(result) >> code;
  return code;
}

TEST(SettingsAcrossCodePages, WesternSystemReadsAndRewritesAJapaneseFile) {
  if (!RunningUnderWine()) GTEST_SKIP() << "switching the code page per process needs Wine";
  TempDir dir;
  ASSERT_EQ(RunUnderLocale(L"ja_JP.UTF-8", L"write", dir.path()), 0);
  const fs::path file = SettingsFile(dir.path());
  const std::string japanese = ReadBytes(file);
  EXPECT_EQ(japanese, Lines(kCrossValues));

  ASSERT_EQ(RunUnderLocale(L"C.UTF-8", L"reread", dir.path()), 0);
  EXPECT_EQ(ReadBytes(file), japanese);
  EXPECT_EQ(ReadBytes(SettingsFile(dir.path() / "fresh")), japanese);
}

// --- The platform's service beside our own store ------------------------------------
//
// Under code page 932 the program uses the platform's service, elsewhere our store, so
// the two must agree wherever a user's file can take them apart. What Wine 8's service
// does on the files where they once differed, and our store now does the same:
// - a file of 70 MB: read (0.7 s) and rewritten in place (1.1 s), every other byte kept;
// - a folder that takes no new file (immutable here, since root ignores modes): the file
//   is rewritten in place;
// - a NUL inside a key name ("k\0x=5"): the name ends at the NUL, so "k" finds it and a
//   write replaces its value. Wine then writes the line back as "k=6", dropping the bytes
//   from the NUL on (and ends the file with an empty line); our store keeps them.
// Section and keys are ASCII, so the service behaves alike under any code page.

struct Store {
  const char* name;
  std::string (*get)(const fs::path& file, const char* key);
  bool (*put)(const fs::path& file, const char* key, const char* value);
};

std::string PlatformGet(const fs::path& file, const char* key) {
  char buffer[256] = {};
  GetPrivateProfileStringA("Section", key, "", buffer, sizeof buffer, file.string().c_str());
  return buffer;
}
bool PlatformPut(const fs::path& file, const char* key, const char* value) {
  return WritePrivateProfileStringA("Section", key, value, file.string().c_str()) != FALSE;
}
std::string OurGet(const fs::path& file, const char* key) {
  return IniFileBackend().Get("Section", key, file);
}
bool OurPut(const fs::path& file, const char* key, const char* value) {
  const IniEntry entry{key, value};
  return IniFileBackend().PutAll("Section", std::span(&entry, 1), file);
}

const Store kStores[] = {{"platform", PlatformGet, PlatformPut}, {"ours", OurGet, OurPut}};

class BothStores : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!RunningUnderWine()) GTEST_SKIP() << "these are facts about Wine's service";
  }
  TempDir dir_;
  fs::path file_ = dir_.path() / "s.ini";  // an ASCII path, as the A functions need
};

TEST_F(BothStores, FileOf70MegabytesIsReadAndRewritten) {
  std::string filler;
  for (int i = 0; i < 700000; ++i) filler += ";" + std::string(97, 'x') + "\r\n";
  for (const Store& store : kStores) {
    SCOPED_TRACE(store.name);
    settings_test::WriteBytes(file_, "[Section]\r\nk=7\r\n" + filler);
    EXPECT_EQ(store.get(file_, "k"), "7");
    EXPECT_TRUE(store.put(file_, "k", "8"));
    EXPECT_EQ(store.get(file_, "k"), "8");
    EXPECT_TRUE(ReadBytes(file_) == "[Section]\r\nk=8\r\n" + filler);
  }
}

// Runs a Unix command. Wine gives no handle to wait on, so the caller waits for its effect.
bool StartUnixCommand(std::wstring command) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return false;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

std::wstring UnixPath(const fs::path& path) {
  using ToUnix = char*(CDECL*)(LPCWSTR);
  const auto toUnix = reinterpret_cast<ToUnix>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  char* unix = toUnix ? toUnix(path.c_str()) : nullptr;
  if (!unix) return {};
  std::wstring wide(unix, unix + std::strlen(unix));  // the test's folders are ASCII
  HeapFree(GetProcessHeap(), 0, unix);
  return wide;
}

bool FolderTakesNewFile(const fs::path& dir) {
  // A new name each time: the switch may come between making a probe and deleting it.
  static int probes = 0;
  const fs::path probe = dir / ("probe" + std::to_string(++probes));
  const HANDLE h = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  DeleteFileW(probe.c_str());
  return true;
}

// Makes a folder immutable while it lives (and waits until that shows).
class Immutable {
 public:
  explicit Immutable(const fs::path& dir) : dir_(dir), unix_(UnixPath(dir)) {
    on_ = !unix_.empty() && Switch(L"+i", false);
  }
  ~Immutable() {
    if (on_) Switch(L"-i", true);
  }
  bool on() const { return on_; }

 private:
  bool Switch(const wchar_t* flag, bool takesFiles) {
    if (!StartUnixCommand(L"Z:\\usr\\bin\\chattr " + std::wstring(flag) + L" \"" + unix_ + L"\"")) {
      return false;
    }
    for (int waited = 0; waited < 200; ++waited) {
      if (FolderTakesNewFile(dir_) == takesFiles) return true;
      Sleep(50);
    }
    return false;
  }
  fs::path dir_;
  std::wstring unix_;
  bool on_ = false;
};

TEST_F(BothStores, FolderTakingNoNewFileSavesInPlace) {
  settings_test::WriteBytes(file_, "[Section]\r\nk=7\r\n");
  Immutable guard(dir_.path());
  if (!guard.on()) GTEST_SKIP() << "chattr could not make the folder immutable";
  for (const Store& store : kStores) {
    SCOPED_TRACE(store.name);
    EXPECT_TRUE(store.put(file_, "k", store.name));
    EXPECT_EQ(store.get(file_, "k"), store.name);
  }
}

TEST_F(BothStores, NulInsideAKeyNameEndsTheName) {
  const std::string_view before("[Section]\r\nk\0x=5\r\n", 18);
  for (const Store& store : kStores) {
    SCOPED_TRACE(store.name);
    settings_test::WriteBytes(file_, before);
    EXPECT_EQ(store.get(file_, "k"), "5");
    EXPECT_TRUE(store.put(file_, "k", "6"));
    EXPECT_EQ(store.get(file_, "k"), "6");
    const std::string after = ReadBytes(file_);
    EXPECT_EQ(std::count(after.begin(), after.end(), '='), 1) << "a second key line";
  }
}

}  // namespace
}  // namespace purunimo
