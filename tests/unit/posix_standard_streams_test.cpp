// SPDX-License-Identifier: MIT
// A program's standard streams, in a child process of the test with one stream closed,
// full or without its reader: the closed descriptor held so that the next file cannot take
// its number, and a failed write the program's failure, said once, never a death.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "posix/standard_streams.h"

namespace purunimo {
namespace {

// How the child's stream is left before the program starts.
enum class Stream { Closed, Full, ReaderGone };

void Prepare(int fd, Stream stream) {
  if (stream == Stream::Closed) {
    close(fd);
  } else if (stream == Stream::Full) {
    dup2(open("/dev/full", O_WRONLY), fd);
  } else {
    int ends[2];
    if (pipe(ends) != 0) _exit(90);
    close(ends[0]);
    dup2(ends[1], fd);
  }
}

struct Outcome {
  int status = -1;  // the exit status, or 128 + the signal that ended the child
  std::string messages;
};

// The child: its standard error goes to the test unless it is the stream prepared; body
// writes and gives the program's own status.
Outcome RunChild(int fd, Stream stream, BrokenPipes pipes, int (*body)()) {
  int messages[2];
  EXPECT_EQ(pipe(messages), 0);
  std::fflush(nullptr);  // nothing of the test's own is written twice
  const pid_t child = fork();
  if (child == 0) {
    close(messages[0]);
    dup2(messages[1], 2);
    close(messages[1]);
    Prepare(fd, stream);
    if (!OpenStandardStreams("test", pipes)) _exit(91);
    _exit(CloseStandardStreams("test", body()));
  }
  close(messages[1]);
  Outcome outcome;
  char buffer[512];
  for (ssize_t n; (n = read(messages[0], buffer, sizeof buffer)) > 0;) {
    outcome.messages.append(buffer, size_t(n));
  }
  close(messages[0]);
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, 0), child);
  outcome.status = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
  return outcome;
}

// The bodies: what the program writes, and the status it ends with by itself.
int WriteOutput() {
  std::puts("usage: test [options]");
  return 0;
}
int WriteOutputAndFail() { return WriteOutput() + 2; }
int WriteSummary() {
  std::fputs("test: 10 frames in 1.0 s\n", stderr);
  return 0;
}
int WriteNothing() { return 0; }

TEST(StandardStreams, AFailedWriteIsTheProgramsFailureSaidOnce) {
  const std::string output = "test: cannot write the standard output: ";
  const struct {
    const char* what;
    int fd;
    Stream stream;
    BrokenPipes pipes;
    int (*body)();
    int status;
    std::string messages;
  } cases[] = {
      {"output closed", 1, Stream::Closed, BrokenPipes::FailTheWrite, WriteOutput, 1,
       output + "Bad file descriptor\n"},
      {"output full", 1, Stream::Full, BrokenPipes::FailTheWrite, WriteOutput, 1,
       output + "No space left on device\n"},
      {"output's reader gone", 1, Stream::ReaderGone, BrokenPipes::FailTheWrite, WriteOutput, 1,
       output + "Broken pipe\n"},
      {"the program's own failure kept", 1, Stream::Full, BrokenPipes::FailTheWrite,
       WriteOutputAndFail, 2, output + "No space left on device\n"},
      {"a data writer ends with its reader", 1, Stream::ReaderGone, BrokenPipes::End, WriteOutput,
       128 + SIGPIPE, ""},
      {"nothing written to a closed output", 1, Stream::Closed, BrokenPipes::FailTheWrite,
       WriteNothing, 0, ""},
      {"summary into closed errors", 2, Stream::Closed, BrokenPipes::FailTheWrite, WriteSummary, 1,
       ""},
      {"summary to errors' reader gone", 2, Stream::ReaderGone, BrokenPipes::FailTheWrite,
       WriteSummary, 1, ""},
      {"summary into full errors", 2, Stream::Full, BrokenPipes::FailTheWrite, WriteSummary, 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome outcome = RunChild(c.fd, c.stream, c.pipes, c.body);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.messages, c.messages);
  }
}

// The child's answer: 0 when every closed descriptor is held read-only and the next file
// opened gets a number above them.
int ClosedDescriptorsAreHeld() {
  for (int fd = 0; fd <= 2; ++fd) {
    if ((fcntl(fd, F_GETFL) & O_ACCMODE) != O_RDONLY) return 10 + fd;
  }
  const int next = open("/dev/null", O_WRONLY);
  return next > 2 ? 0 : 20;
}

TEST(StandardStreams, EveryClosedDescriptorIsHeldBeforeAnythingOpens) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    for (int fd = 0; fd <= 2; ++fd) close(fd);
    if (!OpenStandardStreams("test", BrokenPipes::FailTheWrite)) _exit(91);
    _exit(ClosedDescriptorsAreHeld());
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace purunimo
