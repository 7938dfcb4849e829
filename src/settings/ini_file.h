// SPDX-License-Identifier: MIT
// Our own profile-string store: INI files read and written byte for byte as the
// Windows profile service does, through std::filesystem paths (UTF-16 on Windows).
//
// Encodings: each file is read and written in its own (text_encoding.h): Shift-JIS, UTF-8
// with or without its mark, UTF-16 LE or BE with its mark; the mark and the line ends stay
// as they were. Names and values pass in and out as Shift-JIS bytes all the same. A file
// with a UTF-32 mark reads as empty and is never rewritten. A file larger than
// kMaxIniFileBytes (or one the memory cannot hold) reads as empty without being read and is
// never rewritten; the limit lets reading, the edited copy and a 32-bit process's other
// needs fit together, and is far above any settings file a user keeps.
//
// A save (all its keys at once) goes to a temporary file beside the target, the file name
// and ".tmp", flushed to the disk and then moved over the target in one step, so a process
// that dies at any moment leaves either the old file or the new one, never a mix or a
// truncated file; a temporary file (or link) an earlier save left behind is removed by the
// next, the entry itself, and never read or written through: the new one is created
// exclusively. A settings file that is a symbolic link is saved into the file the link
// names, beside that file, and the link stays. Where the folder takes no new file but the file
// itself is writable, the file is rewritten in place (the one case that is not all or nothing), and
// should that fail half way its old bytes are put back. A read-only file, a directory at the path,
// or a missing file in such a folder makes the write fail. Every failure names its cause.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings/profile_backend.h"

namespace purunimo {

inline constexpr std::uintmax_t kMaxIniFileBytes = 256u << 20;

// file's temporary name while a save is under way: file + ".tmp".
std::filesystem::path IniTemporaryFile(const std::filesystem::path& file);

// Moves from over to in one step and onto the disk; false, from left, when it fails.
bool RenameOver(const std::filesystem::path& from, const std::filesystem::path& to);

// The file that file names through any symbolic links (file itself when it is none).
std::filesystem::path IniLinkTarget(const std::filesystem::path& file);

// The file's bytes, nullopt when it is no regular file, cannot be read, or is larger than
// kMaxIniFileBytes (then *tooLarge is set, and nothing beyond the bound has been read).
std::optional<std::string> ReadIniFileBytes(const std::filesystem::path& file,
                                            bool* tooLarge = nullptr);

// The values of keys in section of a file whose bytes are raw, as IniFileBackend reads
// them: in the file's own encoding, each value as Shift-JIS, "" for what is missing, all ""
// for bytes over kMaxIniFileBytes. For a file that is no file (the page's chosen file).
std::vector<std::string> IniValuesFromBytes(std::string raw, std::string_view section,
                                            std::span<const std::string_view> keys);

class IniFileBackend final : public ProfileBackend {
 public:
  // How a finished temporary file replaces the target (the Windows side asks its own call).
  using Replacer = bool (*)(const std::filesystem::path& from, const std::filesystem::path& to);
  // Where a link leads (the Windows side asks its own call too).
  using LinkResolver = std::filesystem::path (*)(const std::filesystem::path& file);
  explicit IniFileBackend(Replacer replace = RenameOver, LinkResolver resolve = IniLinkTarget)
      : replace_(replace), resolve_(resolve) {}

  std::string Get(std::string_view section, std::string_view key,
                  const std::filesystem::path& file) override;
  std::vector<std::string> GetAll(std::string_view section, std::span<const std::string_view> keys,
                                  const std::filesystem::path& file) override;
  SaveFailure PutAll(std::string_view section, std::span<const IniEntry> entries,
                     const std::filesystem::path& file) override;

 private:
  Replacer replace_;
  LinkResolver resolve_;
};

// Frees the temporary name temp for a new file: a file there is removed, and so is a link,
// the entry itself and never what it names: a file of ours is first renamed over it (replace)
// where resolve shows a link, or where takenThoughUnseen (a create found the name taken
// though it shows nothing, as Wine shows a dangling link). A folder stays.
void ClearIniTemporary(const std::filesystem::path& temp, IniFileBackend::Replacer replace,
                       IniFileBackend::LinkResolver resolve, bool takenThoughUnseen);

// Removes what a killed save left under the temporary name (a file or a link, never a
// folder), beside the settings file and beside the file a link names.
void RemoveStaleIniTemporary(const std::filesystem::path& file,
                             IniFileBackend::Replacer replace = RenameOver,
                             IniFileBackend::LinkResolver resolve = IniLinkTarget);

}  // namespace purunimo
