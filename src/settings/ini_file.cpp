// File access for IniFileBackend: encoding detection, size limit and the
// replace-by-rename write.
#include "settings/ini_file.h"

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <new>
#include <optional>
#include <system_error>

#include "settings/ini_text.h"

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
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad() || bytes.size() > kMaxIniFileBytes) return std::nullopt;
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

bool WriteFileBytes(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return !out.fail();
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

// Writes bytes to a temporary file next to target, then moves it over target; in place
// when no temporary file can be made there.
bool ReplaceFile(const fs::path& target, std::string_view bytes, bool targetExists, OldBytes old) {
  fs::path temp = target;
  temp += ".tmp";
  std::error_code ec;
  if (!WriteFileBytes(temp, bytes)) {
    // Only a half-written file of ours goes; whatever else blocked the name stays.
    if (fs::is_regular_file(temp, ec)) fs::remove(temp, ec);
    return targetExists && RewriteInPlace(target, bytes, old);
  }
  if (targetExists) {
    fs::permissions(temp, fs::status(target, ec).permissions(), ec);
  }
  fs::rename(temp, target, ec);
  if (ec) {
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace

std::string IniFileBackend::Get(std::string_view section, std::string_view key,
                                const fs::path& file) {
  try {
    std::optional<std::string> raw = ReadAll(file);
    if (!raw) return {};
    FileText text = Decode(std::move(*raw));
    return IniLookup(text.bytes, section, key).value_or(std::string());
  } catch (const std::bad_alloc&) {
    return {};
  }
}

bool IniFileBackend::Put(std::string_view section, std::string_view key, std::string_view value,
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
    std::string updated = IniAssign(text.bytes, section, key, value);
    updated.insert(0, mark);
    return ReplaceFile(file, updated, exists, OldBytes{mark, text.bytes});
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace purunimo
