// SPDX-License-Identifier: MIT
// File access for IniFileBackend: the size bound, the file's own encoding, links, and the
// replace-by-rename write of one whole save.
#include "settings/ini_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <new>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "common/whole_file.h"
#include "settings/ini_text.h"
#include "settings/text_encoding.h"

namespace purunimo {
namespace fs = std::filesystem;
namespace {}  // namespace

std::optional<std::string> ReadIniFileBytes(const fs::path& file, bool* tooLarge) {
  if (tooLarge) *tooLarge = false;
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  const std::uintmax_t size = fs::file_size(file, ec);
  if (!ec && size > kMaxIniFileBytes) {
    if (tooLarge) *tooLarge = true;
    return std::nullopt;
  }
  if (ec) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  // One read of the size it had; a file that grew since gives the rest in further reads.
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (in.bad()) return std::nullopt;
  if (in) {
    char more[4096];
    while (in.read(more, sizeof more) || in.gcount() > 0) {
      bytes.append(more, static_cast<std::size_t>(in.gcount()));
      if (bytes.size() > kMaxIniFileBytes) {
        if (tooLarge) *tooLarge = true;
        return std::nullopt;
      }
    }
    if (in.bad()) return std::nullopt;
  }
  return bytes;
}

namespace {

// errno after a failed call of the C runtime; on Windows a file that another program holds
// gives EACCES there too, which the system's own code tells from a read-only file.
int LastErrno() {
#ifdef _WIN32
  constexpr unsigned long kSharingViolation = 32, kLockViolation = 33;
  if (_doserrno == kSharingViolation || _doserrno == kLockViolation) return EBUSY;
#endif
  return errno;
}

SaveFailure FailureOf(int error) {
  switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG:
      return SaveFailure::kNoRoom;
    case EACCES:
    case EPERM:
    case EROFS:
      return SaveFailure::kReadOnly;
    case EBUSY:
#ifdef ETXTBSY
    case ETXTBSY:
#endif
      return SaveFailure::kInUse;
    default:
      return SaveFailure::kOther;
  }
}

bool IsReadOnly(const fs::path& file) {
  std::error_code ec;
  const fs::perms p = fs::status(file, ec).permissions();
  return !ec && (p & fs::perms::owner_write) == fs::perms::none;
}

// Writes the pieces over an existing file from its start and cuts it to their length.
bool OverwriteFile(const fs::path& file, std::initializer_list<std::string_view> pieces) {
  std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);  // no truncation
  if (!out) return false;
  std::uintmax_t length = 0;
  for (std::string_view piece : pieces) {
    out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    length += piece.size();
  }
  out.close();
  if (out.fail()) return false;
  std::error_code ec;
  fs::resize_file(file, length, ec);
  return !ec;
}

// For a folder that takes no new file. The old bytes fitted before, so putting them back
// after a failed write (a full disk) needs no more room than they had.
bool RewriteInPlace(const fs::path& target, std::string_view bytes,
                    const std::function<std::string()>& oldBytes) {
  if (OverwriteFile(target, {bytes})) return true;
  OverwriteFile(target, {oldBytes()});
  return false;
}

// Writes bytes to a temporary file next to target, then moves it over target in one step;
// in place when no temporary file can be made there. Whatever an earlier save that died
// left under the temporary name goes first, the entry itself (a link is removed, never
// followed); the new one is made exclusively, so nothing planted there is written through.
SaveFailure ReplaceFile(const fs::path& target, std::string_view bytes, bool targetExists,
                        const std::function<std::string()>& oldBytes,
                        IniFileBackend::Replacer replace, IniFileBackend::LinkResolver resolve) {
  const fs::path temp = IniTemporaryFile(target);
  int fd = -1;
  // Twice at most: a dangling link that the system shows as nothing is found by the create.
  for (int attempt = 0; attempt < 2 && fd < 0; ++attempt) {
    ClearIniTemporary(temp, replace, resolve, attempt > 0);
    fd = whole_file::CreateNew(temp);
    if (fd < 0 && errno != EEXIST) break;
  }
  bool written = fd >= 0;
  if (written) {
    written = whole_file::WriteAll(fd, bytes) && whole_file::Sync(fd);
    const int cause = LastErrno();
    written = whole_file::Close(fd) && written;
    errno = written ? 0 : cause;
#ifdef _WIN32
    if (!written) _doserrno = 0;  // errno carries the cause now
#endif
  }
  if (!written) {
    const int cause = LastErrno();
    std::error_code ec;
    if (fd >= 0) fs::remove(temp, ec);  // ours, half written; whatever else blocked the name stays
    if (targetExists && RewriteInPlace(target, bytes, oldBytes)) return SaveFailure::kNone;
    return targetExists || fd >= 0 ? FailureOf(cause) : SaveFailure::kReadOnly;
  }
  std::error_code ec;
  if (targetExists) fs::permissions(temp, fs::status(target, ec).permissions(), ec);
  if (!replace(temp, target)) {
    const int cause = LastErrno();
    fs::remove(temp, ec);
    return FailureOf(cause);
  }
  return SaveFailure::kNone;
}

// A name of our own beside name, for a file that lives only until it is renamed.
fs::path UniqueSibling(const fs::path& name) {
  std::random_device random;
  fs::path sibling = name;
  sibling += "." + std::to_string(random()) + std::to_string(random());
  return sibling;
}

std::vector<std::string_view> KeysOf(std::span<const IniEntry> entries) {
  std::vector<std::string_view> keys;
  keys.reserve(entries.size());
  for (const IniEntry& entry : entries) keys.push_back(entry.key);
  return keys;
}

}  // namespace

fs::path IniTemporaryFile(const fs::path& file) {
  fs::path temp = file;
  temp += ".tmp";
  return temp;
}

bool RenameOver(const fs::path& from, const fs::path& to) {
  return whole_file::RenameOver(from, to);
}

fs::path IniLinkTarget(const fs::path& file) {
  fs::path at = file;
  // A bound on the hops, as the system's own is: a loop of links ends somewhere.
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(at, ec))) return at;
    const fs::path to = fs::read_symlink(at, ec);
    if (ec) return at;
    at = to.is_absolute() ? to : at.parent_path() / to;
  }
  return at;
}

void ClearIniTemporary(const fs::path& temp, IniFileBackend::Replacer replace,
                       IniFileBackend::LinkResolver resolve, bool takenThoughUnseen) {
  std::error_code ec;
  const bool shown = fs::exists(fs::symlink_status(temp, ec));
  if (shown ? resolve(temp) != temp : takenThoughUnseen) {
    // A link, or maybe one that leads nowhere: a file of ours is renamed over the entry,
    // which replaces the link itself, and then removed. Wine shows a Unix link as the file
    // it names, and deleting it there deletes that file.
    const fs::path sibling = UniqueSibling(temp);
    const int fd = whole_file::CreateNew(sibling);
    if (fd < 0) return;
    whole_file::Close(fd);
    if (!replace(sibling, temp)) {
      fs::remove(sibling, ec);
      return;
    }
  }
  whole_file::RemoveStale(temp);
}

void RemoveStaleIniTemporary(const fs::path& file, IniFileBackend::Replacer replace,
                             IniFileBackend::LinkResolver resolve) {
  const fs::path target = resolve(file);
  for (const fs::path& temp : {IniTemporaryFile(target), IniTemporaryFile(file)}) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(temp, ec);
    if (fs::is_regular_file(status) || fs::is_symlink(status)) {
      ClearIniTemporary(temp, replace, resolve, false);
    }
    if (target == file) break;
  }
}

std::string IniFileBackend::Get(std::string_view section, std::string_view key,
                                const fs::path& file) {
  return std::move(GetAll(section, std::span(&key, 1), file).front());
}

std::vector<std::string> IniValuesFromBytes(std::string raw, std::string_view section,
                                            std::span<const std::string_view> keys) {
  std::vector<std::string> values(keys.size());
  try {
    if (raw.size() > kMaxIniFileBytes) return values;
    const IniDocument document = DecodeIniFile(std::move(raw), section, keys);
    if (document.encoding == TextEncoding::kUnknown) return values;
    if (CharsetOf(document.encoding) == IniCharset::kShiftJis) {
      std::vector<std::optional<std::string>> found = IniLookupAll(document.text, section, keys);
      for (std::size_t i = 0; i < keys.size(); ++i) {
        if (found[i]) values[i] = std::move(*found[i]);
      }
      return values;
    }
    // A name that is no Shift-JIS can be in no file; the values come back as Shift-JIS.
    const std::optional<std::string> utf8Section = ShiftJisToUtf8(section);
    if (!utf8Section) return values;
    std::vector<std::string> utf8Keys;
    std::vector<std::size_t> asked;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (std::optional<std::string> k = ShiftJisToUtf8(keys[i])) {
        utf8Keys.push_back(std::move(*k));
        asked.push_back(i);
      }
    }
    const std::vector<std::string_view> views(utf8Keys.begin(), utf8Keys.end());
    const std::vector<std::optional<std::string>> found =
        IniLookupAll(document.text, *utf8Section, views, IniCharset::kUtf8);
    for (std::size_t j = 0; j < asked.size(); ++j) {
      if (found[j]) values[asked[j]] = Utf8ToShiftJis(*found[j]);
    }
  } catch (const std::bad_alloc&) {
    std::fill(values.begin(), values.end(), std::string());
  }
  return values;
}

std::vector<std::string> IniFileBackend::GetAll(std::string_view section,
                                                std::span<const std::string_view> keys,
                                                const fs::path& file) {
  std::optional<std::string> raw;
  try {
    raw = ReadIniFileBytes(file);
  } catch (const std::bad_alloc&) {
  }
  if (!raw) return std::vector<std::string>(keys.size());
  return IniValuesFromBytes(std::move(*raw), section, keys);
}

SaveFailure IniFileBackend::PutAll(std::string_view section, std::span<const IniEntry> entries,
                                   const fs::path& file) {
#ifdef _WIN32
  _doserrno = 0;  // so that LastErrno sees only this save's calls
#endif
  // A link stays a link: the save goes into the file it names, beside that file.
  const fs::path target = resolve_(file);
  std::error_code ec;
  const fs::file_status status = fs::status(target, ec);
  const bool exists = fs::exists(status);
  if (exists && !fs::is_regular_file(status)) return SaveFailure::kOther;
  if (exists && IsReadOnly(target)) return SaveFailure::kReadOnly;

  try {
    IniDocument document;
    if (exists) {
      bool tooLarge = false;
      std::optional<std::string> raw = ReadIniFileBytes(target, &tooLarge);
      if (!raw) return tooLarge ? SaveFailure::kTooLarge : FailureOf(LastErrno());
      const std::vector<std::string_view> keys = KeysOf(entries);
      document = DecodeIniFile(std::move(*raw), section, keys);
      if (document.encoding == TextEncoding::kUnknown) return SaveFailure::kEncoding;
    }
    const IniCharset charset = CharsetOf(document.encoding);
    std::string updated = document.text;
    if (charset == IniCharset::kShiftJis) {
      for (const IniEntry& entry : entries) {
        updated = IniAssign(updated, section, entry.key, entry.value);
      }
    } else {
      const std::optional<std::string> utf8Section = ShiftJisToUtf8(section);
      if (!utf8Section) return SaveFailure::kEncoding;
      for (const IniEntry& entry : entries) {
        const std::optional<std::string> key = ShiftJisToUtf8(entry.key);
        const std::optional<std::string> value = ShiftJisToUtf8(entry.value);
        if (!key || !value) return SaveFailure::kEncoding;
        updated = IniAssign(updated, *utf8Section, *key, *value, charset);
      }
    }
    const std::string bytes =
        EncodeIniFile(IniDocument{document.encoding, std::move(updated), document.oddByte});
    return ReplaceFile(
        target, bytes, exists, [&document] { return EncodeIniFile(document); }, replace_, resolve_);
  } catch (const std::bad_alloc&) {
    return SaveFailure::kTooLarge;
  }
}

}  // namespace purunimo
