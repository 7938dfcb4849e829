// SPDX-License-Identifier: MIT
// Profile access on Windows. A Japanese system goes through the platform's own
// service, byte for byte as the program always has; any other system reads and writes
// the same Shift-JIS bytes with our INI code, so a file moves between them unchanged.
#include "platform/win32/profile_win32.h"

#include <windows.h>

#include <span>
#include <string_view>
#include <vector>

#include "settings/ini_file.h"
#include "settings/settings.h"

namespace purunimo {
namespace {

constexpr UINT kShiftJis = 932;

void NoteNotWritten(const std::filesystem::path& file) {
  OutputDebugStringW((L"Purunimo: could not write the settings file " + file.wstring()).c_str());
}

bool MoveOver(const std::filesystem::path& from, const std::filesystem::path& to) {
  return MoveFileExW(from.c_str(), to.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

// The file's blocks on the disk before it is moved into place.
bool FlushToDisk(const std::filesystem::path& file) {
  const HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool flushed = FlushFileBuffers(handle) != FALSE;
  return CloseHandle(handle) != FALSE && flushed;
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
bool PutThroughService(std::string_view section, std::span<const IniEntry> entries,
                       const std::filesystem::path& file, const std::string& ansiPath) {
  const std::filesystem::path temp = IniTemporaryFile(file);
  const std::optional<std::string> ansiTemp = ProfileServicePath(temp);
  DeleteFileW(temp.c_str());
  const bool exists = GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES;
  const bool copied = ansiTemp && GetFileAttributesW(temp.c_str()) == INVALID_FILE_ATTRIBUTES &&
                      (!exists || CopyFileW(file.c_str(), temp.c_str(), FALSE) != FALSE);
  if (!copied) {
    // A folder that takes no new file: the file in place, key by key, as the service
    // always wrote it.
    return exists && WriteEach(section, entries, ansiPath);
  }
  if (WriteEach(section, entries, *ansiTemp) && FlushToDisk(temp) && MoveOver(temp, file)) {
    return true;
  }
  DeleteFileW(temp.c_str());
  return false;
}

class Win32Profile final : public ProfileBackend {
 public:
  std::string Get(std::string_view section, std::string_view key,
                  const std::filesystem::path& file) override {
    const std::optional<std::string> ansiPath = ProfileServicePath(file);
    if (!ansiPath) return fallback_.Get(section, key, file);
    char buffer[256] = {};
    GetPrivateProfileStringA(std::string(section).c_str(), std::string(key).c_str(), "", buffer,
                             sizeof buffer, ansiPath->c_str());
    return buffer;
  }

  std::vector<std::string> GetAll(std::string_view section, std::span<const std::string_view> keys,
                                  const std::filesystem::path& file) override {
    if (!ProfileServicePath(file)) return fallback_.GetAll(section, keys, file);
    return ProfileBackend::GetAll(section, keys, file);
  }

  bool PutAll(std::string_view section, std::span<const IniEntry> entries,
              const std::filesystem::path& file) override {
    const std::optional<std::string> ansiPath = ProfileServicePath(file);
    bool written = false;
    if (!ansiPath) {
      written = fallback_.PutAll(section, entries, file);
    } else if (Writable(section, entries, file)) {
      written = PutThroughService(section, entries, file, *ansiPath);
    }
    if (!written) NoteNotWritten(file);
    return written;
  }

 private:
  // What the service would refuse or change: checked for every entry before any is written.
  static bool Writable(std::string_view section, std::span<const IniEntry> entries,
                       const std::filesystem::path& file) {
    // Windows refuses these itself; Wine run as root would write through them.
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
      return false;
    }
    if (!PassesThroughCodePage932(section)) return false;
    for (const IniEntry& entry : entries) {
      if (!PassesThroughCodePage932(entry.key) || !PassesThroughCodePage932(entry.value)) {
        return false;
      }
    }
    return true;
  }

  IniFileBackend fallback_{MoveOver};
};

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

}  // namespace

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

ProfileBackend& Win32ProfileBackend() {
  static Win32Profile backend;
  return backend;
}

void InstallWin32Settings() {
  SetProfileBackend(&Win32ProfileBackend());
  SetProgramFolder(ExecutableFolder());
}

}  // namespace purunimo
