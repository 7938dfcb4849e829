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
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/win32/profile_win32.h"
#include "settings/ini_file.h"
#include "settings/settings.h"
#include "settings/settings_keys.h"
#include "settings/text_encoding.h"
#include "settings_encoding_fixture.h"
#include "settings_test_support.h"

namespace purunimo {
namespace {

namespace fs = std::filesystem;
namespace k = settings_keys;
using settings_test::ReadBytes;
using settings_test::TempDir;

const std::string_view kKeys[7] = {k::kColorTone, k::kGridSize,  k::kWireframe, k::kRenderSpeed,
                                   k::kLumpSize1, k::kLumpSize2, k::kLumpSize3};

// One write per key through the Windows backend.
bool WriteAll(const fs::path& file, const std::string_view (&values)[7]) {
  bool ok = true;
  for (int i = 0; i < 7; ++i) {
    ok = WriteIni(k::kSection, kKeys[i], values[i], file, Win32ProfileBackend()) && ok;
  }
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

TEST(Win32SettingsTest, ProgramFolderIsTheExecutables) {
  wchar_t exe[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  EXPECT_EQ(ExecutableFolder(), fs::path(exe).parent_path());
  EXPECT_EQ(SettingsFile(ExecutableFolder()).filename().wstring(), L"\u3077\u308b\u306b\u3082.ini");
}

TEST(Win32SettingsTest, RoundTripThroughTheProfileService) {
  TempDir dir;
  const fs::path file = SettingsFile(dir.path());
  const std::string_view dialog[7] = {" 2", " 40", " 1", " 250", " 10", " 50", "-5"};
  ASSERT_TRUE(WriteAll(file, dialog));

  Settings settings;
  LoadSettings(settings, file, Win32ProfileBackend());
  EXPECT_TRUE(RecordIs(settings, 2, 40, 1, 250, 10, 50, -5));
  EXPECT_EQ(ReadIni(k::kSection, k::kGridSize, file, Win32ProfileBackend()), "40");

  const std::string bytes = ReadBytes(file);
  if (ProfileServicePath(file)) {
    // The platform's own service: Windows keeps the blank after '=', Wine drops it.
    const std::string_view bare[7] = {"2", "40", "1", "250", "10", "50", "-5"};
    EXPECT_TRUE(bytes == Lines(dialog) || bytes == Lines(bare)) << bytes;
  } else {
    EXPECT_EQ(bytes, Lines(dialog));
  }
}

TEST(Win32SettingsTest, ReadOnlyFileRefusesTheWrite) {
  TempDir dir;
  const fs::path file = SettingsFile(dir.path());
  const std::string_view values[7] = {"1", "31", "0", "100", "30", "22", "25"};
  ASSERT_TRUE(WriteAll(file, values));
  const std::string before = ReadBytes(file);
  ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
  const IniEntry entry{k::kColorTone, " 2"};
  EXPECT_EQ(SaveIniEntries(k::kSection, std::span(&entry, 1), file, Win32ProfileBackend()),
            SaveFailure::kReadOnly);
  SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(ReadBytes(file), before);
}

// A file another program holds without sharing it: the save fails naming that cause, and
// once it is let go the save goes through.
TEST(Win32SettingsTest, FileHeldByAnotherProgramIsNamedInUse) {
  TempDir dir;
  const fs::path file = SettingsFile(dir.path());
  const std::string_view values[7] = {"1", "31", "0", "100", "30", "22", "25"};
  ASSERT_TRUE(WriteAll(file, values));
  const std::string before = ReadBytes(file);
  const HANDLE held =
      CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const IniEntry entry{k::kColorTone, " 2"};
  EXPECT_EQ(SaveIniEntries(k::kSection, std::span(&entry, 1), file, Win32ProfileBackend()),
            SaveFailure::kInUse);
  CloseHandle(held);
  EXPECT_EQ(ReadBytes(file), before);
  EXPECT_TRUE(WriteIni(k::kSection, k::kColorTone, " 2", file, Win32ProfileBackend()));
}

// The dialog's save: the bytes of one write per key, through whichever store the locale
// takes, the file replaced whole; a copy an earlier save left beside it goes, unread.
TEST(Win32SettingsTest, SaveGivesTheBytesOfOneWritePerKeyAndLeavesNothingBeside) {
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
    ASSERT_TRUE(WriteIniEntries(k::kSection, entries, all, Win32ProfileBackend()));
    EXPECT_EQ(ReadBytes(all), ReadBytes(one)) << existing;
    EXPECT_EQ(ReadIni(k::kSection, "x", all, Win32ProfileBackend()), existing ? "1" : "");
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

// Our code page 932 against the platform's converter, for every single byte and pair: the
// same character or none, and back the same code, so that a value written into a UTF-8 or
// UTF-16 file reads back as the bytes the platform would give.
TEST(CodePage932Table, AgreesWithThePlatformsConverter) {
  int differences = 0;
  for (int code = 0; code <= 0xFFFF; ++code) {
    std::string bytes;
    if (code < 0x100) {
      bytes = std::string(1, char(code));
    } else if (const int lead = code >> 8;
               ((lead >= 0x81 && lead <= 0x9F) || lead >= 0xE0) && (code & 0xFF) >= 0x40) {
      bytes = {char(code >> 8), char(code & 0xFF)};
    } else {
      continue;
    }
    if (bytes.size() == 1 && ((code >= 0x81 && code <= 0x9F) || (code >= 0xE0 && code <= 0xFC))) {
      continue;  // a lead byte alone
    }
    wchar_t wide[2] = {};
    const int n =
        MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(), int(bytes.size()), wide, 2);
    const std::optional<std::string> ours = ShiftJisToUtf8(bytes);
    const bool platformKeeps = n == 1 && PassesThroughCodePage932(bytes);
    if (ours.has_value() != platformKeeps) {
      if (++differences <= 10)
        ADD_FAILURE() << "code " << std::hex << code << ": ours " << ours.has_value()
                      << ", platform " << platformKeeps;
      continue;
    }
    if (!ours) continue;
    char utf8[8] = {};
    const int u = WideCharToMultiByte(CP_UTF8, 0, wide, 1, utf8, sizeof utf8, nullptr, nullptr);
    if (*ours != std::string(utf8, std::size_t(u)) || Utf8ToShiftJis(*ours) != bytes) {
      if (++differences <= 10) ADD_FAILURE() << "code " << std::hex << code << " maps elsewhere";
    }
  }
  EXPECT_EQ(differences, 0);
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

// The encodings' table in this process's locale: each file read, then saved with the same
// values and with new ones. Under code page 932 a Shift-JIS file still goes through the
// platform's service, so its bytes are the service's own; every other file keeps every
// byte but the values. 0, or 100 + 10 * the row + the step that failed.
DWORD RunEncodingTable(const fs::path& dir) {
  using namespace settings_encoding;
  const std::pair<Form, const char*> rows[] = {{Form::kShiftJis, "sjis"},
                                               {Form::kUtf8, "utf8"},
                                               {Form::kUtf8Mark, "utf8mark"},
                                               {Form::kUtf16Le, "utf16le"},
                                               {Form::kUtf16Be, "utf16be"}};
  const bool service = GetACP() == 932;
  // What the platform's service makes of a file when it writes these values.
  const auto serviceBytes = [&dir](const std::string& before, const Values& values) {
    const fs::path scratch = dir / "service.ini";
    settings_test::WriteBytes(scratch, before);
    for (int i = 0; i < 7; ++i) {
      WritePrivateProfileStringA("Section", std::string(kKeys[i]).c_str(),
                                 std::string(values[i]).c_str(), scratch.string().c_str());
    }
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, scratch.string().c_str());
    return ReadBytes(scratch);
  };
  for (int row = 0; row < 5; ++row) {
    const auto [form, name] = rows[row];
    const DWORD fail = 100 + 10 * row;
    fs::create_directory(dir / name);
    const fs::path file = SettingsFile(dir / name);
    const std::string before = UserFile(form, kFileValues, "\r\n");
    settings_test::WriteBytes(file, before);
    Settings read;
    LoadSettings(read, file, Win32ProfileBackend());
    if (!RecordIs(read, 2, 40, 1, 250, 10, 50, 12)) return fail + 1;
    const bool own = !(service && form == Form::kShiftJis);
    const std::string same = own ? before : serviceBytes(before, kFileValues);
    if (!WriteIniEntries(k::kSection, Entries(kFileValues), file, Win32ProfileBackend())) {
      return fail + 2;
    }
    if (ReadBytes(file) != same) return fail + 3;
    const std::string changed =
        own ? UserFile(form, kNewValues, "\r\n") : serviceBytes(same, kNewValues);
    if (!WriteIniEntries(k::kSection, Entries(kNewValues), file, Win32ProfileBackend())) {
      return fail + 4;
    }
    if (ReadBytes(file) != changed) return fail + 5;
    if (std::distance(fs::directory_iterator(dir / name), fs::directory_iterator()) != 1) {
      return fail + 6;
    }
  }
  return kChildOk;
}

// Saves into the folders SettingsLinks prepared: app's settings file is a link into
// synced, and plain's has a link planted at its temporary name. 0, or the save that failed.
DWORD SaveBesideLinks(const fs::path& dir) {
  using namespace settings_encoding;
  ProfileBackend& store = Win32ProfileBackend();
  if (!WriteIniEntries(k::kSection, Entries(kNewValues), SettingsFile(dir / "app"), store)) {
    return 30;
  }
  if (!WriteIniEntries(k::kSection, Entries(kNewValues), SettingsFile(dir / "plain"), store)) {
    return 31;
  }
  return kChildOk;
}

// Each job goes through the Windows backend, as the program's own reads and writes do.
DWORD RunChild(std::string_view job, const fs::path& dir) {
  if (job == "table") return RunEncodingTable(dir);
  if (job == "links") return SaveBesideLinks(dir);
  const fs::path file = SettingsFile(dir);
  if (job == "write") {
    if (GetACP() != 932) return kWrongCodePage;
    if (!ProfileServicePath(file)) return kWrongBackend;
    return WriteAll(file, kCrossValues) ? kChildOk : kWriteFailed;
  }
  if (GetACP() != 1252) return kWrongCodePage;
  if (ProfileServicePath(file)) return kWrongBackend;
  Settings settings;
  LoadSettings(settings, file, Win32ProfileBackend());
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
  const std::string jobName(job.begin(), job.end());  // the jobs' names are ASCII
  const DWORD code = RunChild(jobName, dir);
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

// Each encoding by each locale: read, then saved without and with changes.
TEST(SettingsAcrossCodePages, EveryEncodingReadAndSavedInBothLocales) {
  if (!RunningUnderWine()) GTEST_SKIP() << "switching the code page per process needs Wine";
  for (const wchar_t* locale : {L"ja_JP.UTF-8", L"C.UTF-8"}) {
    TempDir dir;
    EXPECT_EQ(RunUnderLocale(locale, L"table", dir.path()), 0)
        << "locale " << fs::path(locale).string() << " (100 + 10 * row + step)";
  }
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
  return IniFileBackend().PutAll("Section", std::span(&entry, 1), file) == SaveFailure::kNone;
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

// Unix links as a user makes them in the prefix's folders (Wine shows them as plain files):
// under each locale a save goes into a linked settings file's target, and a link planted at
// the temporary name is removed, never written through.
TEST(SettingsLinks, SavedIntoTheTargetAndNeverThroughThePlantedLink) {
  if (!RunningUnderWine()) GTEST_SKIP() << "Unix links in the prefix need Wine";
  using namespace settings_encoding;
  for (const wchar_t* locale : {L"ja_JP.UTF-8", L"C.UTF-8"}) {
    SCOPED_TRACE(fs::path(locale).string());
    TempDir dir;
    for (const char* folder : {"app", "synced", "plain"}) fs::create_directory(dir.path() / folder);
    const std::string before = UserFile(Form::kShiftJis, kFileValues, "\r\n");
    const fs::path target = dir.path() / "synced" / "settings.ini";
    const fs::path victim = dir.path() / "victim.txt";
    settings_test::WriteBytes(target, before);
    settings_test::WriteBytes(SettingsFile(dir.path() / "plain"), before);
    settings_test::WriteBytes(victim, "mine\n");
    // ぷるにも.ini in octal escapes, so that the command line stays ASCII.
    const std::wstring name = L"\\343\\201\\267\\343\\202\\213\\343\\201\\253\\343\\202\\202.ini";
    const std::wstring unix = UnixPath(dir.path());
    ASSERT_FALSE(unix.empty());
    ASSERT_TRUE(StartUnixCommand(
        L"Z:\\bin\\sh -c \"cd '" + unix + L"' && ln -s ../synced/settings.ini app/$(printf '" +
        name + L"') && ln -s ../victim.txt plain/$(printf '" + name + L".tmp')\""));
    const fs::path planted = IniTemporaryFile(SettingsFile(dir.path() / "plain"));
    for (int waited = 0;
         waited < 200 && !(fs::exists(SettingsFile(dir.path() / "app")) && fs::exists(planted));
         ++waited) {
      Sleep(50);
    }
    ASSERT_TRUE(fs::exists(planted));
    ASSERT_EQ(RunUnderLocale(locale, L"links", dir.path()), 0);
    Settings saved;
    LoadSettings(saved, target);
    EXPECT_TRUE(RecordIs(saved, 0, 5, 0, 10, 30, 22, 25));
    EXPECT_EQ(ReadBytes(victim), "mine\n");
    std::vector<fs::path> beside;
    for (const auto& entry : fs::directory_iterator(dir.path() / "synced"))
      beside.push_back(entry.path().filename());
    EXPECT_EQ(beside, std::vector<fs::path>{"settings.ini"});
    EXPECT_FALSE(fs::exists(planted));
  }
}

}  // namespace
}  // namespace purunimo
