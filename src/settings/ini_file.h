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
// Writes go to a temporary file beside the target which then replaces it, so a failed
// write never leaves a truncated file. Where the folder takes no new file but the file
// itself is writable, the file is rewritten in place, and should that fail half way its
// old bytes are put back. A read-only file, a directory at the path, or a missing file
// in such a folder makes the write fail.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "settings/profile_backend.h"

namespace purunimo {

inline constexpr std::uintmax_t kMaxIniFileBytes = 256u << 20;

class IniFileBackend final : public ProfileBackend {
 public:
  std::string Get(std::string_view section, std::string_view key,
                  const std::filesystem::path& file) override;
  bool Put(std::string_view section, std::string_view key, std::string_view value,
           const std::filesystem::path& file) override;
};

}  // namespace purunimo
