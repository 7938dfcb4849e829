// SPDX-License-Identifier: MIT
// File access for IniFileBackend: encoding detection, size limit and the
// replace-by-rename write of one whole save.
#include "settings/ini_file.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <new>
#include <optional>
#include <system_error>

#include "settings/ini_text.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace purunimo {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

enum class Encoding { kAnsi, kUtf8Bom, kUtf16 };

struct FileText {
  Encoding encoding = Encoding::kAnsi;
  std::string bytes;  // ANSI bytes, the byte-order mark removed
};

std::optional<std::string> ReadAll(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  const std::uintmax_t size = fs::file_size(file, ec);
  if (ec || size > kMaxIniFileBytes) return std::nullopt;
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
      if (bytes.size() > kMaxIniFileBytes) return std::nullopt;
    }
    if (in.bad()) return std::nullopt;
  }
  return bytes;
}

std::string Utf16ToAsciiView(std::string_view raw, bool bigEndian) {
  std::string out;
  out.reserve(raw.size() / 2);
  for (std::size_t i = 2; i + 1 < raw.size(); i += 2) {
    const auto a = static_cast<unsigned char>(raw[i]);
    const auto b = static_cast<unsigned char>(raw[i + 1]);
    const unsigned unit = bigEndian ? (a << 8 | b) : (b << 8 | a);
    out.push_back(unit < 0x80 ? static_cast<char>(unit) : '\x7F');
  }
  return out;
}

FileText Decode(std::string raw) {
  FileText text;
  if (raw.starts_with(kUtf8Bom)) {
    text.encoding = Encoding::kUtf8Bom;
    text.bytes = raw.substr(kUtf8Bom.size());
  } else if (raw.starts_with("\xFF\xFE") || raw.starts_with("\xFE\xFF")) {
    text.encoding = Encoding::kUtf16;
    text.bytes = Utf16ToAsciiView(raw, raw[0] == '\xFE');
  } else {
    text.bytes = std::move(raw);
  }
  return text;
}

bool IsReadOnly(const fs::path& file) {
  std::error_code ec;
  const fs::perms p = fs::status(file, ec).permissions();
  return !ec && (p & fs::perms::owner_write) == fs::perms::none;
}

// The bytes on the disk when it returns true, not only in the system's cache, so that the
// rename after it never puts a file in place whose blocks a power cut could still lose.
bool WriteFileBytes(const fs::path& file, std::string_view bytes) {
#ifdef _WIN32
  const int fd =
      _wopen(file.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
#endif
  if (fd < 0) return false;
  bool ok = true;
  while (ok && !bytes.empty()) {
    const unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(bytes.size(), 1u << 30));
#ifdef _WIN32
    const int n = _write(fd, bytes.data(), chunk);
#else
    const ssize_t n = write(fd, bytes.data(), chunk);
#endif
    ok = n > 0;
    if (ok) bytes.remove_prefix(static_cast<std::size_t>(n));
  }
#ifdef _WIN32
  ok = ok && _commit(fd) == 0;
  return _close(fd) == 0 && ok;
#else
  ok = ok && fsync(fd) == 0;
  return close(fd) == 0 && ok;
#endif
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

// The file as it was: its byte-order mark, then its text.
struct OldBytes {
  std::string_view mark;
  std::string_view text;
};

// For a folder that takes no new file. The old bytes fitted before, so putting them back
// after a failed write (a full disk) needs no more room than they had.
bool RewriteInPlace(const fs::path& target, std::string_view bytes, OldBytes old) {
  if (OverwriteFile(target, {bytes})) return true;
  OverwriteFile(target, {old.mark, old.text});
  return false;
}

// Writes bytes to a temporary file next to target, then moves it over target in one step;
// in place when no temporary file can be made there. Whatever an earlier save that died
// left under the temporary name goes first; it is never read.
bool ReplaceFile(const fs::path& target, std::string_view bytes, bool targetExists, OldBytes old,
                 IniFileBackend::Replacer replace) {
  const fs::path temp = IniTemporaryFile(target);
  std::error_code ec;
  if (fs::is_regular_file(fs::symlink_status(temp, ec))) fs::remove(temp, ec);
  if (!WriteFileBytes(temp, bytes)) {
    // Only a half-written file of ours goes; whatever else blocked the name stays.
    if (fs::is_regular_file(fs::symlink_status(temp, ec))) fs::remove(temp, ec);
    return targetExists && RewriteInPlace(target, bytes, old);
  }
  if (targetExists) {
    fs::permissions(temp, fs::status(target, ec).permissions(), ec);
  }
  if (!replace(temp, target)) {
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace

fs::path IniTemporaryFile(const fs::path& file) {
  fs::path temp = file;
  temp += ".tmp";
  return temp;
}

bool RenameOver(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) return false;
#ifndef _WIN32
  // The rename itself on the disk: the folder's entry, synced.
  const fs::path folder = to.has_parent_path() ? to.parent_path() : fs::path(".");
  if (const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
    fsync(fd);
    close(fd);
  }
#endif
  return true;
}

std::string IniFileBackend::Get(std::string_view section, std::string_view key,
                                const fs::path& file) {
  return std::move(GetAll(section, std::span(&key, 1), file).front());
}

std::vector<std::string> IniValuesFromBytes(std::string bytes, std::string_view section,
                                            std::span<const std::string_view> keys) {
  std::vector<std::string> values(keys.size());
  try {
    const FileText text = Decode(std::move(bytes));
    std::vector<std::optional<std::string>> found = IniLookupAll(text.bytes, section, keys);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (found[i]) values[i] = std::move(*found[i]);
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
    raw = ReadAll(file);
  } catch (const std::bad_alloc&) {
  }
  if (!raw) return std::vector<std::string>(keys.size());
  return IniValuesFromBytes(std::move(*raw), section, keys);
}

bool IniFileBackend::PutAll(std::string_view section, std::span<const IniEntry> entries,
                            const fs::path& file) {
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  const bool exists = fs::exists(status);
  if (exists && (!fs::is_regular_file(status) || IsReadOnly(file))) return false;

  try {
    FileText text;
    if (exists) {
      std::optional<std::string> raw = ReadAll(file);
      if (!raw) return false;
      text = Decode(std::move(*raw));
      if (text.encoding == Encoding::kUtf16) return false;
    }
    const std::string_view mark = text.encoding == Encoding::kUtf8Bom ? kUtf8Bom : "";
    std::string updated = text.bytes;
    for (const IniEntry& entry : entries) {
      updated = IniAssign(updated, section, entry.key, entry.value);
    }
    updated.insert(0, mark);
    return ReplaceFile(file, updated, exists, OldBytes{mark, text.bytes}, replace_);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace purunimo
