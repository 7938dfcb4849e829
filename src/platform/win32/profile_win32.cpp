// SPDX-License-Identifier: MIT
// Profile access on Windows. A Japanese system reads and writes a Shift-JIS file through
// the platform's own service, byte for byte as the program always has; any other file, and
// any file on another system, goes through our INI code, which keeps the file's encoding, so
// a file moves between them unchanged.
#include "platform/win32/profile_win32.h"

#include <windows.h>

#include <cerrno>
#include <span>
#include <string_view>
#include <vector>

#include "settings/ini_file.h"
#include "settings/settings.h"
#include "settings/text_encoding.h"

namespace purunimo {
namespace {

constexpr UINT kShiftJis = 932;

void NoteNotWritten(const std::filesystem::path& file) {
  OutputDebugStringW((L"Purunimo: could not write the settings file " + file.wstring()).c_str());
}

// errno for a failed call's GetLastError, as SaveFailure tells causes apart.
int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
      return EBUSY;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    default:
      return EIO;
  }
}

SaveFailure FailureOfLastError() {
  switch (ErrnoOf(GetLastError())) {
    case EBUSY:
      return SaveFailure::kInUse;
    case EACCES:
      return SaveFailure::kReadOnly;
    case ENOSPC:
      return SaveFailure::kNoRoom;
    default:
      return SaveFailure::kOther;
  }
}

bool MoveOver(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  errno = ErrnoOf(GetLastError());
  return false;
}

// Whether the service would give the file back byte for byte: it reads every file through
// UTF-16 in code page 932, so a byte sequence that does not come back the same (a UTF-8
// line, say) would be changed in the user's own lines. Checked a stretch of lines at a
// time; a line end is never part of a double-byte character.
bool WholeFilePassesThroughCodePage932(std::string_view bytes) {
  constexpr std::size_t kStretch = 1 << 20;
  while (!bytes.empty()) {
    std::size_t cut = bytes.size();
    if (cut > kStretch) {
      const std::size_t eol = bytes.find('\n', kStretch);
      cut = eol == std::string_view::npos ? bytes.size() : eol + 1;
    }
    if (!PassesThroughCodePage932(bytes.substr(0, cut))) return false;
    bytes.remove_prefix(cut);
  }
  return true;
}

// The file's blocks on the disk before it is moved into place.
bool FlushToDisk(const std::filesystem::path& file) {
  const HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool flushed = FlushFileBuffers(handle) != FALSE;
  return CloseHandle(handle) != FALSE && flushed;
}

bool CreateEmpty(const std::filesystem::path& file) {
  const HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  return handle != INVALID_HANDLE_VALUE && CloseHandle(handle) != FALSE;
}

bool WriteEach(std::string_view section, std::span<const IniEntry> entries,
               const std::string& ansiPath) {
  const std::string sectionText(section);
  for (const IniEntry& entry : entries) {
    if (!WritePrivateProfileStringA(sectionText.c_str(), std::string(entry.key).c_str(),
                                    entry.value.c_str(), ansiPath.c_str())) {
      return false;
    }
  }
  // Whatever the service still caches goes to the file now.
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, ansiPath.c_str());
  return true;
}

// The platform's service writes every key into a copy of the file beside it, which then
// replaces the file in one step: the bytes are the service's own, and a process that dies
// half way leaves the old file (and a stale copy, which the next save removes).
SaveFailure PutThroughService(std::string_view section, std::span<const IniEntry> entries,
                              const std::filesystem::path& file, const std::string& ansiPath) {
  const std::filesystem::path temp = IniTemporaryFile(file);
  const std::optional<std::string> ansiTemp = ProfileServicePath(temp);
  // A file or link an earlier save left goes, the entry itself; the copy (or, for a new
  // file, an empty one) is then made only where nothing is, never through a link.
  const bool exists = GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES;
  bool copied = false;
  for (int attempt = 0; ansiTemp && attempt < 2 && !copied; ++attempt) {
    if (attempt > 0) {
      // Taken though nothing shows there: a dangling link, as Wine shows one.
      if (GetLastError() != ERROR_FILE_EXISTS ||
          GetFileAttributesW(temp.c_str()) != INVALID_FILE_ATTRIBUTES) {
        break;
      }
    }
    ClearIniTemporary(temp, MoveOver, Win32LinkTarget, attempt > 0);
    copied = exists ? CopyFileW(file.c_str(), temp.c_str(), TRUE) != FALSE : CreateEmpty(temp);
  }
  if (!copied) {
    // A folder that takes no new file: the file in place, key by key, as the service
    // always wrote it.
    if (exists && WriteEach(section, entries, ansiPath)) return SaveFailure::kNone;
    return exists ? FailureOfLastError() : SaveFailure::kReadOnly;
  }
  if (WriteEach(section, entries, *ansiTemp) && FlushToDisk(temp) && MoveOver(temp, file)) {
    return SaveFailure::kNone;
  }
  const SaveFailure failure = FailureOfLastError();
  DeleteFileW(temp.c_str());
  return failure;
}

// The service is asked only about a Shift-JIS file, the one kind it reads as the program
// always has, and only within the size bound, which it does not know.
bool ServiceReads(std::string_view section, std::span<const std::string_view> keys,
                  const std::filesystem::path& file) {
  bool tooLarge = false;
  const std::optional<std::string> raw = ReadIniFileBytes(file, &tooLarge);
  if (tooLarge) return false;
  return !raw || DetectIniEncoding(*raw, section, keys) == TextEncoding::kShiftJis;
}

class Win32Profile final : public ProfileBackend {
 public:
  std::string Get(std::string_view section, std::string_view key,
                  const std::filesystem::path& file) override {
    const std::optional<std::string> ansiPath = ProfileServicePath(file);
    if (!ansiPath || !ServiceReads(section, std::span(&key, 1), file)) {
      return fallback_.Get(section, key, file);
    }
    char buffer[256] = {};
    GetPrivateProfileStringA(std::string(section).c_str(), std::string(key).c_str(), "", buffer,
                             sizeof buffer, ansiPath->c_str());
    return buffer;
  }

  std::vector<std::string> GetAll(std::string_view section, std::span<const std::string_view> keys,
                                  const std::filesystem::path& file) override {
    const std::optional<std::string> ansiPath = ProfileServicePath(file);
    if (!ansiPath || !ServiceReads(section, keys, file)) {
      return fallback_.GetAll(section, keys, file);
    }
    std::vector<std::string> values;
    for (std::string_view key : keys) {
      char buffer[256] = {};
      GetPrivateProfileStringA(std::string(section).c_str(), std::string(key).c_str(), "", buffer,
                               sizeof buffer, ansiPath->c_str());
      values.emplace_back(buffer);
    }
    return values;
  }

  SaveFailure PutAll(std::string_view section, std::span<const IniEntry> entries,
                     const std::filesystem::path& file) override {
    SaveFailure failure = SaveFailure::kNone;
    switch (ServiceWrites(section, entries, file, failure)) {
      case Writer::kService: {
        // A link stays a link: the service writes the file it names, beside that file.
        const std::filesystem::path target = Win32LinkTarget(file);
        failure = PutThroughService(section, entries, target, *ProfileServicePath(target));
        break;
      }
      case Writer::kOurs:
        failure = fallback_.PutAll(section, entries, file);
        break;
      case Writer::kNone:
        break;
    }
    if (failure != SaveFailure::kNone) NoteNotWritten(file);
    return failure;
  }

 private:
  enum class Writer { kService, kOurs, kNone };

  // The service writes only a Shift-JIS file whose every byte it gives back unchanged;
  // every other file goes through our writer, which keeps foreign lines as they are.
  // kNone: neither may, and failure says why.
  static Writer ServiceWrites(std::string_view section, std::span<const IniEntry> entries,
                              const std::filesystem::path& file, SaveFailure& failure) {
    const std::filesystem::path target = Win32LinkTarget(file);
    if (!ProfileServicePath(file) || !ProfileServicePath(target)) return Writer::kOurs;
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
      // Windows refuses these itself; Wine run as root would write through them.
      if ((attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
        failure =
            (attributes & FILE_ATTRIBUTE_READONLY) ? SaveFailure::kReadOnly : SaveFailure::kOther;
        return Writer::kNone;
      }
      bool tooLarge = false;
      const std::optional<std::string> raw = ReadIniFileBytes(target, &tooLarge);
      if (!raw) {
        failure = tooLarge ? SaveFailure::kTooLarge : FailureOfLastError();
        return Writer::kNone;
      }
      std::vector<std::string_view> keys;
      for (const IniEntry& entry : entries) keys.push_back(entry.key);
      if (DetectIniEncoding(*raw, section, keys) != TextEncoding::kShiftJis ||
          !WholeFilePassesThroughCodePage932(*raw)) {
        return Writer::kOurs;
      }
    }
    // What the service would refuse or change: checked for every entry before any is written.
    bool passes = PassesThroughCodePage932(section);
    for (const IniEntry& entry : entries) {
      passes =
          passes && PassesThroughCodePage932(entry.key) && PassesThroughCodePage932(entry.value);
    }
    if (!passes) {
      failure = SaveFailure::kEncoding;
      return Writer::kNone;
    }
    return Writer::kService;
  }

  IniFileBackend fallback_{MoveOver, Win32LinkTarget};
};

}  // namespace

std::filesystem::path ExecutableFolder() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    if (n < buffer.size()) return std::filesystem::path(buffer.data()).parent_path();
    if (buffer.size() >= 32768) return {};
    buffer.resize(buffer.size() * 2);
  }
}

std::optional<std::string> ProfileServicePath(const std::filesystem::path& file) {
  if (GetACP() != kShiftJis) return std::nullopt;
  const std::wstring& wide = file.native();
  if (wide.empty()) return std::nullopt;
  const int wideLength = static_cast<int>(wide.size());
  BOOL usedDefault = FALSE;
  const int bytes = WideCharToMultiByte(kShiftJis, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength,
                                        nullptr, 0, nullptr, &usedDefault);
  if (bytes <= 0 || usedDefault) return std::nullopt;
  std::string ansi(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(kShiftJis, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, ansi.data(), bytes,
                      nullptr, &usedDefault);
  if (usedDefault) return std::nullopt;
  // The round trip catches characters that map to a look-alike without a default.
  std::wstring back(wide.size() + 1, L'\0');
  const int chars = MultiByteToWideChar(kShiftJis, MB_ERR_INVALID_CHARS, ansi.data(), bytes,
                                        back.data(), static_cast<int>(back.size()));
  if (chars != wideLength || back.compare(0, wide.size(), wide) != 0) return std::nullopt;
  return ansi;
}

bool PassesThroughCodePage932(std::string_view text) {
  if (text.empty()) return true;
  const int bytes = static_cast<int>(text.size());
  const int chars =
      MultiByteToWideChar(kShiftJis, MB_ERR_INVALID_CHARS, text.data(), bytes, nullptr, 0);
  if (chars <= 0) return false;
  std::wstring wide(static_cast<std::size_t>(chars), L'\0');
  MultiByteToWideChar(kShiftJis, MB_ERR_INVALID_CHARS, text.data(), bytes, wide.data(), chars);
  std::string back(text.size() + 1, '\0');
  const int backBytes =
      WideCharToMultiByte(kShiftJis, WC_NO_BEST_FIT_CHARS, wide.data(), chars, back.data(),
                          static_cast<int>(back.size()), nullptr, nullptr);
  return backBytes == bytes && back.compare(0, text.size(), text) == 0;
}

namespace {

// The plain forms the rest of the program (and the profile service) uses: C:\... for
// \\?\C:\..., \\server\share\... for \\?\UNC\server\share\....
std::wstring PlainPath(std::wstring path) {
  if (path.starts_with(L"\\\\?\\UNC\\")) {
    path.erase(2, 6);
  } else if (path.starts_with(L"\\\\?\\") && path.size() > 6 && path[5] == L':') {
    path.erase(0, 4);
  }
  return path;
}

}  // namespace

std::filesystem::path Win32LinkTarget(const std::filesystem::path& file) {
  // Wine shows a Unix link as a plain file; only the handle knows where it leads.
  const HANDLE handle =
      CreateFileW(file.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return file;
  std::wstring final(MAX_PATH, L'\0');
  DWORD n = GetFinalPathNameByHandleW(handle, final.data(), DWORD(final.size()), 0);
  if (n >= final.size()) {
    final.resize(n + 1);
    n = GetFinalPathNameByHandleW(handle, final.data(), DWORD(final.size()), 0);
  }
  CloseHandle(handle);
  if (n == 0 || n >= final.size()) return file;
  final.resize(n);
  std::error_code ec;
  const std::wstring given = PlainPath(std::filesystem::absolute(file, ec).native());
  final = PlainPath(std::move(final));
  if (ec || CompareStringOrdinal(final.c_str(), int(final.size()), given.c_str(), int(given.size()),
                                 TRUE) == CSTR_EQUAL) {
    return file;
  }
  return final;
}

void RemoveStaleSettingsTemporary(const std::filesystem::path& file) {
  RemoveStaleIniTemporary(file, MoveOver, Win32LinkTarget);
}

ProfileBackend& Win32ProfileBackend() {
  static Win32Profile backend;
  return backend;
}

}  // namespace purunimo
