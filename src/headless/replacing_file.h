// SPDX-License-Identifier: MIT
// An output file that takes the place of the old one (and its mode) only once it is whole:
// written in the output's own folder under no name (or, where the file system cannot do
// that, under a temporary name), flushed to the disk, then given the output's name in one
// step. A
// failure, a stop by a signal or a kill leaves the old file as it was and nothing beside it
// (a kill of a temporary name in the moment before its rename aside).
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace purunimo {

class ReplacingFile {
 public:
  // Failure says why, with the system's own words.
  ReplacingFile(const std::filesystem::path& target, std::string* error);
  ~ReplacingFile();  // without Commit, the new bytes go
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Where the bytes go; nullptr when the file could not be made.
  std::FILE* Stream() const { return stream_; }

  // Flushes everything to the disk and puts the file in the target's place; false, saying
  // why, when any step fails (and then the target is as it was).
  bool Commit(std::string* error);

 private:
  bool Fail(const std::string& what, std::string* error);
  void Discard();

  std::filesystem::path target_;
  std::string named_;  // the temporary name, when the file has one
  std::FILE* stream_ = nullptr;
};

// Removes a temporary file of a ReplacingFile when SIGTERM, SIGINT or SIGHUP ends the
// process, which then ends by that signal as it would have.
void RemoveTemporaryFilesOnEndSignals();

}  // namespace purunimo
