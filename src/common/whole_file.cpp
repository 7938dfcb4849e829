// SPDX-License-Identifier: MIT
// whole_file on the C runtime's descriptors: POSIX calls natively and in the browser, the
// Windows C runtime's equivalents there (its exclusive create is CREATE_NEW).
#include "common/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace purunimo::whole_file {
namespace fs = std::filesystem;

#ifndef O_NOFOLLOW
// Wraps the system's file calls so that a caller can stop at the first step that returns failure.
// The descriptor from CreateNew belongs to the caller until Close: WriteAll and Sync leave it open
// even when they fail. RenameOver works on paths and finishes with SyncFolder, whose own failures
// are not reported.
#define O_NOFOLLOW 0
#endif

bool RemoveStale(const fs::path& name) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(name, ec);
  if (!fs::is_regular_file(status) && !fs::is_symlink(status)) return true;
  // remove returns false without an error when the name has vanished since the status was read;
  // that counts as success.
  return fs::remove(name, ec) || !ec;
}

int CreateNew(const fs::path& name) {
#ifdef _WIN32
  return _wopen(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                _S_IREAD | _S_IWRITE);
#else
  return open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
#endif
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // A write may take fewer bytes than asked, hence the loop; the cap of 1 << 30 keeps the count
    // within the int that _write returns.
    const unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(bytes.size(), 1u << 30));
#ifdef _WIN32
    const int n = _write(fd, bytes.data(), chunk);
#else
    const ssize_t n = write(fd, bytes.data(), chunk);
    // A signal interrupted the call before anything was written, so the same bytes are tried
    // again.
    if (n < 0 && errno == EINTR) continue;
#endif
    if (n <= 0) {
      // A zero count sets no errno, so one is supplied for the caller.
      if (n == 0) errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool Sync(int fd) {
#ifdef _WIN32
  return _commit(fd) == 0;
#else
  return fsync(fd) == 0;
#endif
}

bool Close(int fd) {
#ifdef _WIN32
  return _close(fd) == 0;
#else
  return close(fd) == 0;
#endif
}

void SyncFolder(const fs::path& folder) {
#ifndef _WIN32
  // A bare file name has an empty parent path, which stands for the current folder.
  const fs::path name = folder.empty() ? fs::path(".") : folder;
  if (const int fd = open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
    fsync(fd);
    close(fd);
  }
#else
  (void)folder;
#endif
}

bool RenameOver(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) {
    const std::error_condition cause = ec.default_error_condition();
    // Errors with no generic equivalent are reported as EIO, since their raw numbers are not errno
    // values.
    errno = cause.category() == std::generic_category() ? cause.value() : EIO;
    return false;
  }
  SyncFolder(to.parent_path());
  return true;
}

}  // namespace purunimo::whole_file
