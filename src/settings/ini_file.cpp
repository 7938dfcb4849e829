// File access for IniFileBackend: encoding detection, size limit and the
// replace-by-rename write.
#include "settings/ini_file.h"

#include <fstream>
#include <iterator>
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

// Writes bytes to a temporary file next to target, then moves it over target.
bool ReplaceFile(const fs::path& target, std::string_view bytes, bool targetExists) {
  fs::path temp = target;
  temp += ".tmp";
  std::error_code ec;
  if (!WriteFileBytes(temp, bytes)) {
    // Only a half-written file of ours goes; whatever else blocked the name stays.
    if (fs::is_regular_file(temp, ec)) fs::remove(temp, ec);
    return false;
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
  std::optional<std::string> raw = ReadAll(file);
  if (!raw) return {};
  FileText text = Decode(std::move(*raw));
  return IniLookup(text.bytes, section, key).value_or(std::string());
}

bool IniFileBackend::Put(std::string_view section, std::string_view key, std::string_view value,
                         const fs::path& file) {
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  const bool exists = fs::exists(status);
  if (exists && (!fs::is_regular_file(status) || IsReadOnly(file))) return false;

  FileText text;
  if (exists) {
    std::optional<std::string> raw = ReadAll(file);
    if (!raw) return false;
    text = Decode(std::move(*raw));
    if (text.encoding == Encoding::kUtf16) return false;
  }
  std::string updated = IniAssign(text.bytes, section, key, value);
  if (text.encoding == Encoding::kUtf8Bom) updated.insert(0, kUtf8Bom);
  return ReplaceFile(file, updated, exists);
}

}  // namespace purunimo
