// SPDX-License-Identifier: MIT
// O_TMPFILE where the file system has it (the file has no name until it is whole, so even a
// kill leaves nothing), a temporary name beside the target elsewhere, created exclusively;
// the flush, rename and folder sync are the settings store's own (whole_file).
#include "headless/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <random>

#include "common/whole_file.h"
#include "posix/end_signals.h"

namespace purunimo {
namespace {

// The temporary name on the disk, if any, for the signal handler: set before the name
// exists, cleared once it is gone or has become the target.
char pendingName[4096];
volatile std::sig_atomic_t pending = 0;

void Pend(const std::string& name) {
  pending = 0;
  const std::size_t n = std::min(name.size(), sizeof pendingName - 1);
  std::memcpy(pendingName, name.data(), n);
  pendingName[n] = '\0';
  pending = name.size() < sizeof pendingName;
}

void OnEndSignal(int signal) {
  if (pending) unlink(pendingName);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

std::filesystem::path FolderOf(const std::filesystem::path& target) {
  return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

std::string TemporaryName(const std::filesystem::path& target) {
  std::random_device random;
  return target.string() + "." + std::to_string(getpid()) + "-" + std::to_string(random()) + ".tmp";
}

}  // namespace

ReplacingFile::ReplacingFile(const std::filesystem::path& target, std::string* error)
    : target_(target) {
  int fd = open(FolderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    named_ = TemporaryName(target);
    Pend(named_);
    fd = whole_file::CreateNew(named_);
    if (fd < 0) {
      pending = 0;
      named_.clear();
    }
  }
  // The file it replaces keeps its permissions (not a set-id bit: the new owner is this
  // process's).
  struct stat old;
  if (fd >= 0 && stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    fchmod(fd, old.st_mode & 0777);
  }
  if (fd >= 0) stream_ = fdopen(fd, "wb");
  if (!stream_) {
    const int cause = errno;
    if (fd >= 0) close(fd);
    Discard();
    *error = "cannot write " + target.string() + ": " + std::strerror(cause);
  }
}

ReplacingFile::~ReplacingFile() { Discard(); }

bool ReplacingFile::Fail(const std::string& what, std::string* error) {
  const int cause = errno;
  Discard();
  *error = what + " " + target_.string() + ": " + std::strerror(cause);
  return false;
}

void ReplacingFile::Discard() {
  if (stream_) std::fclose(stream_);
  stream_ = nullptr;
  if (!named_.empty()) unlink(named_.c_str());
  named_.clear();
  pending = 0;
}

bool ReplacingFile::Commit(std::string* error) {
  if (!stream_) return false;
  if (std::fflush(stream_) != 0 || std::ferror(stream_)) return Fail("cannot write", error);
  if (!whole_file::Sync(fileno(stream_))) return Fail("cannot write", error);
  if (named_.empty()) {
    // A name of its own first: a link cannot replace an existing file, a rename can.
    const std::string name = TemporaryName(target_);
    Pend(name);
    const std::string self = "/proc/self/fd/" + std::to_string(fileno(stream_));
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      pending = 0;
      return Fail("cannot name the new", error);
    }
    named_ = name;
  }
  const int closed = std::fclose(stream_);
  stream_ = nullptr;
  if (closed != 0) return Fail("cannot write", error);
  // The new name on the disk too.
  if (!whole_file::RenameOver(named_, target_)) return Fail("cannot replace", error);
  pending = 0;
  named_.clear();
  return true;
}

void RemoveTemporaryFilesOnEndSignals() { CatchEndSignals(OnEndSignal); }

}  // namespace purunimo
