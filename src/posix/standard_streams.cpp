// SPDX-License-Identifier: MIT
// fcntl tells a closed descriptor; stdio's error flags remember a failed write until the
// end, so the writers themselves need not check each line.
#include "posix/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace purunimo {

bool OpenStandardStreams(std::string_view program, BrokenPipes brokenPipes) {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number: fd itself, the ones below being open by now.
    const int held = open("/dev/null", O_RDONLY);
    if (held == fd) continue;
    const int cause = held < 0 ? errno : EMFILE;
    if (held >= 0) close(held);
    std::fprintf(stderr, "%.*s: cannot open /dev/null for the closed descriptor %d: %s\n",
                 int(program.size()), program.data(), fd, std::strerror(cause));
    return false;
  }
  if (brokenPipes == BrokenPipes::FailTheWrite) std::signal(SIGPIPE, SIG_IGN);
  return true;
}

int CloseStandardStreams(std::string_view program, int status) {
  const bool outputFailed = std::ferror(stdout) != 0;
  errno = 0;
  const bool outputClosed = std::fclose(stdout) == 0;
  if (outputFailed || !outputClosed) {
    const int cause = errno;
    std::fprintf(stderr, "%.*s: cannot write the standard output%s%s\n", int(program.size()),
                 program.data(), cause ? ": " : "", cause ? std::strerror(cause) : "");
  }
  const bool failed =
      !outputClosed || outputFailed || std::fflush(stderr) != 0 || std::ferror(stderr) != 0;
  return failed && status == 0 ? 1 : status;
}

}  // namespace purunimo
