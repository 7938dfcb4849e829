// SPDX-License-Identifier: MIT
// A save of several keys at once (WriteIniEntries, the dialog's OK) against our own INI
// store: the same bytes as one write per key, all or nothing when an entry is refused, a
// stale temporary file never read and cleared, and the file whole (every old value or every
// new one) when the saving process is killed at any of its file events.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/whole_file.h"
#include "settings/ini_file.h"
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

constexpr std::array<std::string_view, 7> kKeys = {k::kColorTone,   k::kGridSize,  k::kWireframe,
                                                   k::kRenderSpeed, k::kLumpSize1, k::kLumpSize2,
                                                   k::kLumpSize3};

std::vector<IniEntry> Entries(const std::array<const char*, 7>& values) {
  std::vector<IniEntry> entries;
  for (std::size_t i = 0; i < kKeys.size(); ++i) entries.push_back({kKeys[i], values[i]});
  return entries;
}

const std::vector<IniEntry> kOld = Entries({" 0", " 5", " 1", " 10", " 10", " 11", " 12"});
const std::vector<IniEntry> kNew = Entries({" 2", " 40", " 0", " 300", " 50", " 49", " 48"});

// What the file gives for the seven keys, as the saver reads them.
std::vector<std::string> Stored(const fs::path& file) {
  std::vector<std::string> values;
  for (std::string_view key : kKeys) values.push_back(ReadIni(k::kSection, key, file));
  return values;
}
std::vector<std::string> AsRead(const std::vector<IniEntry>& entries) {
  std::vector<std::string> values;
  for (const IniEntry& entry : entries) values.push_back(entry.value.substr(1));
  return values;
}

std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
  return names;
}

// A file with lines of its own around the section, as a user's may have.
std::string Foreign() { return "; mine\r\n[Other]\r\na=1\r\n\r\n"; }

TEST(SaveSettings, SameBytesAsOneWritePerKey) {
  for (const bool existing : {false, true}) {
    TempDir one, all;
    const fs::path byKey = SettingsFile(one.path()), bySave = SettingsFile(all.path());
    if (existing) {
      WriteBytes(byKey, Foreign());
      WriteBytes(bySave, Foreign());
    }
    for (const IniEntry& entry : kNew)
      ASSERT_TRUE(WriteIni(k::kSection, entry.key, entry.value, byKey));
    ASSERT_TRUE(WriteIniEntries(k::kSection, kNew, bySave));
    EXPECT_EQ(ReadBytes(bySave), ReadBytes(byKey)) << existing;
    EXPECT_EQ(Names(all.path()), std::set<std::string>{bySave.filename()});
  }
}

TEST(SaveSettings, OneRefusedEntryWritesNone) {
  TempDir dir;
  const fs::path file = SettingsFile(dir.path());
  WriteBytes(file, Foreign());
  std::vector<IniEntry> entries = kNew;
  entries[5].value = " 1\r\n[Evil]";
  EXPECT_FALSE(WriteIniEntries(k::kSection, entries, file));
  EXPECT_EQ(ReadBytes(file), Foreign());
  EXPECT_EQ(Names(dir.path()), std::set<std::string>{file.filename()});
}

TEST(SaveSettings, StaleTemporaryFileIsNeverReadAndTheNextSaveRemovesIt) {
  TempDir dir;
  const fs::path file = SettingsFile(dir.path());
  ASSERT_TRUE(WriteIniEntries(k::kSection, kOld, file));
  // What a save that died half way leaves: the new values, complete or not, beside.
  WriteBytes(IniTemporaryFile(file), "[Section]\r\n" + std::string(k::kColorTone) + "= 2\r\n");
  Settings loaded;
  LoadSettings(loaded, file);
  EXPECT_EQ(loaded.ColorTone, 0);
  EXPECT_EQ(Stored(file), AsRead(kOld));

  ASSERT_TRUE(WriteIniEntries(k::kSection, kNew, file));
  EXPECT_EQ(Stored(file), AsRead(kNew));
  EXPECT_EQ(Names(dir.path()), std::set<std::string>{file.filename()});
}

// The save in a child process, killed at the n-th file event in the folder (inotify) for
// every n the save makes. The kill lands at that event or soon after it, so the moments
// between events are covered too over the run of n.
struct KillOutcome {
  bool killed = false;  // false: the save ended before the kill
  std::vector<std::string> values;
  bool temporaryLeft = false;
};

// Events of one save in the folder: counted, and the saver killed at the n-th (0: never).
// file is the settings file saved (by default the one in dir); dir is where the save's
// events happen, a link's target's folder for a file that is a link.
KillOutcome SaveKilledAt(int n, const fs::path& dir, int* events, fs::path file = {}) {
  if (file.empty()) file = SettingsFile(dir);
  const int watch = inotify_init1(IN_CLOEXEC);
  EXPECT_GE(watch, 0);
  EXPECT_GE(inotify_add_watch(watch, dir.c_str(), IN_ALL_EVENTS), 0);
  const pid_t child = fork();
  if (child == 0) {
    _exit(WriteIniEntries(k::kSection, kNew, file) ? 0 : 1);
  }
  KillOutcome outcome;
  *events = 0;
  alignas(inotify_event) char buffer[4096];
  int status = 0;
  for (bool ended = false;;) {
    pollfd ready{watch, POLLIN, 0};
    if (poll(&ready, 1, 20) <= 0) {
      if (ended) break;  // gone, and no event came after it
      ended = waitpid(child, &status, WNOHANG) == child;
      continue;
    }
    const ssize_t got = read(watch, buffer, sizeof buffer);
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if (++*events == n && !ended) kill(child, SIGKILL);
    }
  }
  close(watch);
  outcome.killed = WIFSIGNALED(status);
  outcome.values = Stored(file);
  outcome.temporaryLeft = fs::exists(IniTemporaryFile(file));
  return outcome;
}

TEST(SaveSettings, KilledAtEachFileEventLeavesOldOrNewValues) {
  // Large enough that writing it spans several moments.
  const std::string foreign = Foreign() + "[Big]\r\n" + std::string(256 << 10, 'x') + "\r\n";
  TempDir probe;
  WriteBytes(SettingsFile(probe.path()), foreign);
  ASSERT_TRUE(WriteIniEntries(k::kSection, kOld, SettingsFile(probe.path())));
  int total = 0;
  SaveKilledAt(0, probe.path(), &total);
  ASSERT_GT(total, 2);

  int killed = 0, leftOld = 0;
  for (int n = 1; n <= total; ++n) {
    TempDir dir;
    const fs::path file = SettingsFile(dir.path());
    WriteBytes(file, foreign);
    ASSERT_TRUE(WriteIniEntries(k::kSection, kOld, file));
    int events = 0;
    const KillOutcome outcome = SaveKilledAt(n, dir.path(), &events);
    killed += outcome.killed;
    leftOld += outcome.values == AsRead(kOld);
    EXPECT_TRUE(outcome.values == AsRead(kOld) || outcome.values == AsRead(kNew))
        << "killed at event " << n << " of " << total;
    // Whatever the death left beside, the next save clears it and succeeds.
    ASSERT_TRUE(WriteIniEntries(k::kSection, kNew, file));
    EXPECT_EQ(Stored(file), AsRead(kNew));
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{file.filename()}) << n;
  }
  RecordProperty("events", total);
  RecordProperty("killed", killed);
  RecordProperty("old_values_left", leftOld);
}

// A link at the temporary name (planted, or left by someone else) is removed as an entry,
// never written through: what it points to, outside the folder, stays as it was.
// The same through a link: the events happen beside the link's target, and every death
// leaves the target with the old or the new values and the link a link.
TEST(SaveSettings, KilledAtEachFileEventThroughALinkLeavesOldOrNewValues) {
  const std::string foreign = Foreign() + "[Big]\r\n" + std::string(256 << 10, 'x') + "\r\n";
  const auto prepare = [&foreign](const TempDir& app, const TempDir& synced) {
    const fs::path target = synced.path() / "settings.ini";
    WriteBytes(target, foreign);
    EXPECT_TRUE(WriteIniEntries(k::kSection, kOld, target));
    fs::create_symlink(target, SettingsFile(app.path()));
    return target;
  };
  int total = 0;
  {
    TempDir app, synced;
    prepare(app, synced);
    SaveKilledAt(0, synced.path(), &total, SettingsFile(app.path()));
  }
  ASSERT_GT(total, 2);
  for (int n = 1; n <= total; ++n) {
    TempDir app, synced;
    const fs::path target = prepare(app, synced);
    const fs::path link = SettingsFile(app.path());
    int events = 0;
    const KillOutcome outcome = SaveKilledAt(n, synced.path(), &events, link);
    EXPECT_TRUE(outcome.values == AsRead(kOld) || outcome.values == AsRead(kNew))
        << "killed at event " << n << " of " << total;
    EXPECT_TRUE(fs::is_symlink(link)) << n;
    ASSERT_TRUE(WriteIniEntries(k::kSection, kNew, link));
    EXPECT_EQ(Stored(target), AsRead(kNew));
    EXPECT_EQ(Names(synced.path()), std::set<std::string>{"settings.ini"}) << n;
    EXPECT_EQ(Names(app.path()), std::set<std::string>{link.filename()}) << n;
  }
}

TEST(SaveSettings, LinkAtTheTemporaryNameIsRemovedNeverFollowed) {
  TempDir app, elsewhere;
  const fs::path file = SettingsFile(app.path());
  const fs::path victim = elsewhere.path() / "victim.txt";
  const fs::path notYet = elsewhere.path() / "not-yet";
  for (const fs::path& pointee : {victim, notYet}) {
    WriteBytes(victim, "mine\n");
    ASSERT_TRUE(WriteIniEntries(k::kSection, kOld, file));
    fs::create_symlink(pointee, IniTemporaryFile(file));
    ASSERT_TRUE(WriteIniEntries(k::kSection, kNew, file));
    EXPECT_EQ(Stored(file), AsRead(kNew)) << pointee;
    EXPECT_EQ(ReadBytes(victim), "mine\n");
    EXPECT_FALSE(fs::exists(notYet));
    EXPECT_EQ(Names(app.path()), std::set<std::string>{file.filename()});
  }
}

// A settings file that is a link (to a synced folder, say) is saved into the file it names,
// through a temporary beside that file; the link stays a link, chains of links too.
TEST(SaveSettings, SettingsFileThatIsALinkIsSavedIntoItsTarget) {
  TempDir app, synced;
  const fs::path file = SettingsFile(app.path());
  const fs::path target = synced.path() / "settings.ini";
  const fs::path middle = synced.path() / "middle.ini";
  WriteBytes(target, Foreign());
  fs::create_symlink(fs::relative(middle, app.path()), file);
  fs::create_symlink("settings.ini", middle);
  ASSERT_TRUE(WriteIniEntries(k::kSection, kNew, file));
  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_TRUE(fs::is_symlink(middle));
  EXPECT_EQ(Stored(target), AsRead(kNew));
  EXPECT_TRUE(ReadBytes(target).starts_with(Foreign()));
  EXPECT_EQ(Names(app.path()), std::set<std::string>{file.filename()});
  EXPECT_EQ(Names(synced.path()), (std::set<std::string>{"middle.ini", "settings.ini"}));

  // A link to a file not yet made: the save makes it there.
  fs::remove(target);
  ASSERT_TRUE(WriteIniEntries(k::kSection, kOld, file));
  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_EQ(Stored(target), AsRead(kOld));
}

// What the dialog removes as it opens: a file or link at the temporary name, beside the
// settings file and beside a link's target; a folder there is not ours and stays.
TEST(SaveSettings, StaleTemporaryRemovedBeforeAnySave) {
  TempDir app, synced;
  const fs::path file = SettingsFile(app.path());
  const fs::path target = synced.path() / "settings.ini";
  WriteBytes(target, Foreign());
  fs::create_symlink(target, file);
  WriteBytes(IniTemporaryFile(target), "[Section]\r\n");
  fs::create_symlink(target, IniTemporaryFile(file));
  RemoveStaleIniTemporary(file);
  EXPECT_EQ(Names(app.path()), std::set<std::string>{file.filename()});
  EXPECT_EQ(Names(synced.path()), std::set<std::string>{"settings.ini"});
  EXPECT_EQ(ReadBytes(target), Foreign());

  fs::create_directory(IniTemporaryFile(target));
  RemoveStaleIniTemporary(file);
  EXPECT_TRUE(fs::is_directory(IniTemporaryFile(target)));
}

// The exclusive create under both writers: a name taken by anything, a dangling link
// included, is refused, and nothing is made where the link points.
TEST(WholeFile, CreateNewNeverGoesThroughALink) {
  TempDir dir;
  const fs::path link = dir.path() / "link", pointee = dir.path() / "pointee";
  fs::create_symlink(pointee, link);
  errno = 0;
  EXPECT_LT(whole_file::CreateNew(link), 0);
  EXPECT_EQ(errno, EEXIST);
  EXPECT_FALSE(fs::exists(pointee));
  EXPECT_TRUE(whole_file::RemoveStale(link));
  EXPECT_FALSE(fs::is_symlink(fs::symlink_status(link)));
  const int fd = whole_file::CreateNew(link);
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(whole_file::WriteAll(fd, "x") && whole_file::Sync(fd) && whole_file::Close(fd));
  EXPECT_FALSE(fs::exists(pointee));
}

// A full disk as the save meets it: writes beyond a size limit fail (EFBIG here, ENOSPC on
// a disk). The save fails naming the cause, and the file keeps its old bytes.
TEST(SaveSettings, NoRoomNamesTheCauseAndKeepsTheFile) {
  TempDir dir;
  const fs::path file = SettingsFile(dir.path());
  const std::string before = Foreign() + std::string(100, 'x') + "\r\n";
  WriteBytes(file, before);
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{before.size() + 40, before.size() + 40};
    setrlimit(RLIMIT_FSIZE, &limit);
    const SaveFailure failure = SaveIniEntries(k::kSection, kNew, file);
    _exit(failure == SaveFailure::kNone ? 100 : static_cast<int>(failure));
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(SaveFailure::kNoRoom));
  EXPECT_EQ(ReadBytes(file), before);
  EXPECT_EQ(Names(dir.path()), std::set<std::string>{file.filename()});
}

TEST(SaveSettings, OversizedFileNamesTheCause) {
  TempDir dir;
  const fs::path file = SettingsFile(dir.path());
  WriteBytes(file, Foreign());
  fs::resize_file(file, kMaxIniFileBytes + 1);  // sparse: nothing of it is written
  EXPECT_EQ(SaveIniEntries(k::kSection, kNew, file), SaveFailure::kTooLarge);
  EXPECT_EQ(fs::file_size(file), kMaxIniFileBytes + 1);
  EXPECT_EQ(Names(dir.path()), std::set<std::string>{file.filename()});
}

}  // namespace
}  // namespace purunimo
