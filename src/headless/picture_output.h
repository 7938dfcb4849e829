// SPDX-License-Identifier: MIT
// Where the renderer's picture goes, by what its name is, so that nothing there is replaced
// by something of another kind:
// - a regular file or a missing name: replaced whole (ReplacingFile), keeping its mode;
// - a link: followed as the settings store follows one, and the file it leads to replaced
//   beside it; the link stays;
// - one of the program's own descriptors (/dev/stdout, /dev/fd/N): written into, whatever it
//   is, as the shell opened it;
// - a device, a FIFO or a socket (/dev/null, a pipe): written into as it stands, in one
//   pass, with no temporary file;
// - anything else (a folder): refused.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "headless/replacing_file.h"

namespace purunimo {

class PictureOutput {
 public:
  // Failure says why, with the output's name.
  PictureOutput(const std::filesystem::path& out, std::string* error);
  ~PictureOutput();
  PictureOutput(const PictureOutput&) = delete;
  PictureOutput& operator=(const PictureOutput&) = delete;

  // Where the bytes go; nullptr when the output could not be opened.
  std::FILE* Stream() const;

  // After the last byte: the replaced file in its place, or everything written through;
  // false, saying why, when a step fails.
  bool Commit(std::string* error);

 private:
  std::filesystem::path out_;
  std::unique_ptr<ReplacingFile> replacing_;
  std::FILE* direct_ = nullptr;
};

}  // namespace purunimo
