// Profile access on Windows. A Japanese system goes through the platform's own
// service, byte for byte as the program always has; any other system reads and writes
// the same Shift-JIS bytes with our INI code, so a file moves between them unchanged.
#include "settings/profile_win32.h"

#include <windows.h>

#include <string_view>
#include <vector>

#include "settings/ini_file.h"
#include "settings/settings.h"

namespace purunimo {
namespace {

// The code page number of the system setting under which the profile service is used, and the one
// in which paths and stored bytes are checked.
constexpr UINT kShiftJis = 932;

// Chooses the store anew on each call: ProfileServicePath yields a path when the platform's
// service can be used, and nullopt sends the call to fallback_. A Japanese system therefore still
// uses the INI code for a file whose path code page 932 cannot spell.
class Win32Profile final : public ProfileBackend {
 public:
  std::string Get(std::string_view section, std::string_view key,
                  const std::filesystem::path& file) override {
    const std::optional<std::string> ansiPath = ProfileServicePath(file);
    if (!ansiPath) return fallback_.Get(section, key, file);
    // The service cuts what does not fit, so a value read this way has at most 255 bytes before
    // the NUL; the fallback has no such bound.
    char buffer[256] = {};
    GetPrivateProfileStringA(std::string(section).c_str(), std::string(key).c_str(), "", buffer,
                             sizeof buffer, ansiPath->c_str());
    return buffer;
  }

  bool Put(std::string_view section, std::string_view key, std::string_view value,
           const std::filesystem::path& file) override {
    const std::optional<std::string> ansiPath = ProfileServicePath(file);
    // Windows refuses these itself; Wine run as root would write through them.
    const DWORD attributes = GetFileAttributesW(file.c_str());
    // A missing file gives INVALID_FILE_ATTRIBUTES, whose bits are all set, so it has to be ruled
    // out before the mask test or every new file would be refused.
    if (ansiPath && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
      return Refused(file);
    }
    // The ANSI call converts its arguments to UTF-16 and back, so bytes that do not survive that
    // trip would be stored as different ones. Refusing them leaves the file as it was.
    if (ansiPath && !(PassesThroughCodePage932(section) && PassesThroughCodePage932(key) &&
                      PassesThroughCodePage932(value))) {
      return Refused(file);
    }
    const bool written = ansiPath ? WritePrivateProfileStringA(
                                        std::string(section).c_str(), std::string(key).c_str(),
                                        std::string(value).c_str(), ansiPath->c_str()) != FALSE
                                  : fallback_.Put(section, key, value, file);
    if (!written) {
      OutputDebugStringW(
          (L"Purunimo: could not write the settings file " + file.wstring()).c_str());
    }
    return written;
  }

 private:
  static bool Refused(const std::filesystem::path& file) {
    OutputDebugStringW((L"Purunimo: could not write the settings file " + file.wstring()).c_str());
    return false;
  }

  IniFileBackend fallback_;
};

// A result that fills the buffer means the path was cut, so the size doubles from 260 (520, 1040
// and so on) up to 33280, the last one tried. Returns an empty path on failure.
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

// Gives the path as code page 932 bytes, or nullopt when the system's ANSI code page is another,
// the path is empty, or some character has no exact counterpart there.
std::optional<std::string> ProfileServicePath(const std::filesystem::path& file) {
  if (GetACP() != kShiftJis) return std::nullopt;
  const std::wstring& wide = file.native();
  if (wide.empty()) return std::nullopt;
  const int wideLength = static_cast<int>(wide.size());
  BOOL usedDefault = FALSE;
  // This first call only measures; the length is explicit, so the count includes no terminating
  // NUL.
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

// True when text comes back from UTF-16 with the same bytes. Malformed sequences fail, and so do
// duplicate codes: 0x8790 decodes to U+2252, which encodes as 0x81E0.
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

// Built on the first call and kept until the process exits, so the pointer InstallWin32Settings
// hands over stays valid.
ProfileBackend& Win32ProfileBackend() {
  static Win32Profile backend;
  return backend;
}

void InstallWin32Settings() {
  SetProfileBackend(&Win32ProfileBackend());
  SetProgramFolder(ExecutableFolder());
}

}  // namespace purunimo
