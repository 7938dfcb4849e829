// SPDX-License-Identifier: MIT
// The standard streams of a Linux program, kept as a careful Unix tool keeps them: a
// descriptor 0 to 2 left closed by whoever started it is held, so that no file or
// connection opened later gets its number and the program's messages; and a failed write
// to either stream is the program's failure, not a silent success or a death by SIGPIPE.
#pragma once

#include <string_view>

namespace purunimo {

enum class BrokenPipes {
  // A program whose output is data dies with its reader, as a pipeline's tools do.
  End,
  // A program that writes only messages sees a reader gone as a failed write instead.
  FailTheWrite,
};

// First in main, before anything opens a file or a connection. A closed descriptor is given
// /dev/null read-only: writes there fail as they would on the closed descriptor. False, with
// one line on standard error where it is open, when /dev/null cannot be opened.
bool OpenStandardStreams(std::string_view program, BrokenPipes brokenPipes);

// Last in main: standard output flushed and closed, and both streams asked whether a write
// failed. A failed standard output is one line on standard error; either failure turns a
// status of 0 into 1 (another status is kept: it says more).
int CloseStandardStreams(std::string_view program, int status);

}  // namespace purunimo
