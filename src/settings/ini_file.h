// SPDX-License-Identifier: MIT
// Our own profile-string store: INI files read and written byte for byte as the
// Windows profile service does, through std::filesystem paths (UTF-16 on Windows).
//
// Encodings: a UTF-8 byte-order mark is skipped on reading and kept on writing; the
// rest is taken as Shift-JIS bytes. A UTF-16 file (LE or BE, with its mark) is read with
// its ASCII characters as they are and every other character as 0x7F, so ASCII names
// and values are found and Japanese ones are not; writing into it fails, leaving it as
// it was. A file larger than kMaxIniFileBytes (or one the memory cannot hold) reads as
// empty and is never rewritten; the limit lets reading, the edited copy and a 32-bit
// process's other needs fit together, and is far above any settings file a user keeps.
//
// A save (all its keys at once) goes to a temporary file beside the target, the file name
// and ".tmp", flushed to the disk and then moved over the target in one step, so a process
// that dies at any moment leaves either the old file or the new one, never a mix or a
// truncated file; a temporary file an earlier save left behind is removed by the next and
// never read. Where the folder takes no new file but the file itself is writable, the file
// is rewritten in place (the one case that is not all or nothing), and should that fail half
// way its old bytes are put back. A read-only file, a directory at the path, or a missing
// file in such a folder makes the write fail.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings/profile_backend.h"

namespace purunimo {

inline constexpr std::uintmax_t kMaxIniFileBytes = 256u << 20;

// The values of keys in section of a file holding these bytes, as GetAll reads them from
// the file (its encoding as above; a missing key or section gives an empty value).
std::vector<std::string> IniValuesFromBytes(std::string bytes, std::string_view section,
                                            std::span<const std::string_view> keys);

// file's temporary name while a save is under way: file + ".tmp".
std::filesystem::path IniTemporaryFile(const std::filesystem::path& file);

// Moves from over to in one step and onto the disk; false, from left, when it fails.
bool RenameOver(const std::filesystem::path& from, const std::filesystem::path& to);

class IniFileBackend final : public ProfileBackend {
 public:
  // How a finished temporary file replaces the target (the Windows side asks its own call).
  using Replacer = bool (*)(const std::filesystem::path& from, const std::filesystem::path& to);
  explicit IniFileBackend(Replacer replace = RenameOver) : replace_(replace) {}

  std::string Get(std::string_view section, std::string_view key,
                  const std::filesystem::path& file) override;
  std::vector<std::string> GetAll(std::string_view section, std::span<const std::string_view> keys,
                                  const std::filesystem::path& file) override;
  bool PutAll(std::string_view section, std::span<const IniEntry> entries,
              const std::filesystem::path& file) override;

 private:
  Replacer replace_;
};

}  // namespace purunimo
