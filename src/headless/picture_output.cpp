// SPDX-License-Identifier: MIT
// The kind is the one stat() sees through the links; a name that leads into /proc/self/fd
// is the descriptor itself, which no other name reaches as the shell meant it (a pipe has no
// name to open again, and a file opened again would lose the shell's position in it).
#include "headless/picture_output.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>

#include "settings/ini_file.h"

namespace purunimo {
namespace {
namespace fs = std::filesystem;

// The descriptor that name leads to through /proc/self/fd (/dev/stdout, /dev/fd/1), or -1.
int OwnDescriptor(const fs::path& name) {
  std::error_code ec;
  const fs::path descriptors = fs::canonical("/proc/self/fd", ec);
  if (ec) return -1;
  fs::path at = name;
  // A bound on the hops, as the system's own is.
  for (int hops = 0; hops < 40; ++hops) {
    const fs::path folder = fs::canonical(at.has_parent_path() ? at.parent_path() : ".", ec);
    if (!ec && folder == descriptors) {
      const std::string number = at.filename().string();
      int fd = -1;
      const auto [end, failure] = std::from_chars(number.data(), number.data() + number.size(), fd);
      return failure == std::errc() && end == number.data() + number.size() ? fd : -1;
    }
    if (!fs::is_symlink(fs::symlink_status(at, ec))) return -1;
    const fs::path to = fs::read_symlink(at, ec);
    if (ec) return -1;
    at = to.is_absolute() ? to : at.parent_path() / to;
  }
  return -1;
}

// A socket has no file to open: a connection to the one listening there.
int Connect(const fs::path& name) {
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  const std::string& path = name.native();
  if (path.size() >= sizeof address.sun_path) {
    errno = ENAMETOOLONG;
    return -1;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    const int cause = errno;
    close(fd);
    errno = cause;
    return -1;
  }
  return fd;
}

// The stream out is, opened for writing as it stands; -1 with errno when it cannot be.
int OpenStream(const fs::path& out, const struct stat& kind) {
  if (S_ISSOCK(kind.st_mode)) return Connect(out);
  // No O_TRUNC and no O_CREAT: what is there is written into, and only that. A FIFO waits
  // here for its reader, as any writer of one does.
  const int fd = open(out.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  struct stat opened;
  if (fd >= 0 && (fstat(fd, &opened) != 0 || S_ISREG(opened.st_mode))) {
    // Made a file between the look and the open: it is not written through in place.
    close(fd);
    errno = EEXIST;
    return -1;
  }
  return fd;
}

}  // namespace

PictureOutput::PictureOutput(const fs::path& out, std::string* error) : out_(out) {
  const int own = OwnDescriptor(out);
  struct stat kind;
  const bool there = own < 0 && stat(out.c_str(), &kind) == 0;
  int fd = -1;
  if (own >= 0) {
    const int flags = fcntl(own, F_GETFL);
    if (flags >= 0 && (flags & O_ACCMODE) != O_RDONLY) {
      fd = fcntl(own, F_DUPFD_CLOEXEC, 0);
    } else {
      errno = EBADF;  // as a write would say: not open, or read-only (a closed one held so)
    }
  } else if (there ? S_ISREG(kind.st_mode) : errno == ENOENT) {
    replacing_ = std::make_unique<ReplacingFile>(IniLinkTarget(out), error);
    return;
  } else if (there && S_ISDIR(kind.st_mode)) {
    *error = "cannot write " + out.string() + ": it is a folder";
    return;
  } else if (there) {
    fd = OpenStream(out, kind);
  }  // else stat's errno says why (a loop of links, a folder that cannot be searched)
  if (fd >= 0) direct_ = fdopen(fd, "wb");
  if (!direct_) {
    const int cause = errno;
    if (fd >= 0) close(fd);
    *error = "cannot write " + out.string() + ": " + std::strerror(cause);
  }
}

PictureOutput::~PictureOutput() {
  if (direct_) std::fclose(direct_);
}

std::FILE* PictureOutput::Stream() const { return replacing_ ? replacing_->Stream() : direct_; }

bool PictureOutput::Commit(std::string* error) {
  if (replacing_) return replacing_->Commit(error);
  if (!direct_) return false;
  const bool written = std::fflush(direct_) == 0 && !std::ferror(direct_);
  const int cause = errno;
  const bool closed = std::fclose(direct_) == 0;
  direct_ = nullptr;
  if (written && closed) return true;
  *error = "cannot write " + out_.string() + ": " + std::strerror(written ? errno : cause);
  return false;
}

}  // namespace purunimo
