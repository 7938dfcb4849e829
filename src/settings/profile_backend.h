// SPDX-License-Identifier: MIT
// The seam between ReadIni/WriteIni and whatever stores profile strings. Section, key
// and value are Shift-JIS bytes. The default everywhere is IniFileBackend; the Windows
// start-up passes the platform's profile service instead.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings.h"

namespace purunimo {

class ProfileBackend {
 public:
  virtual ~ProfileBackend() = default;
  // The value of key in section of file, or "" when any of them is missing.
  virtual std::string Get(std::string_view section, std::string_view key,
                          const std::filesystem::path& file) = 0;
  // Each key's value as Get gives it, in order. This one asks Get for each; a store that
  // can answer them all from one read of the file does so.
  virtual std::vector<std::string> GetAll(std::string_view section,
                                          std::span<const std::string_view> keys,
                                          const std::filesystem::path& file);
  // Sets every entry's key in section of file to its value, in order, all or nothing: the
  // file holds either every new value or its old bytes, whenever the process may die. kNone
  // when written; otherwise why the file could not be written, and then it is as it was.
  virtual SaveFailure PutAll(std::string_view section, std::span<const IniEntry> entries,
                             const std::filesystem::path& file) = 0;
};

}  // namespace purunimo
