// SPDX-License-Identifier: MIT
// The program's seven settings, their INI file beside the executable, and the
// profile-string access that reads and writes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace purunimo {

class ProfileBackend;

// Zero until LoadSettings fills it. LumpSize is in hundredths of a model unit; the saver
// session's set-up holds them as radii (divided by 100).
struct Settings {
  int16_t ColorTone = 0;    // 0 red, 1 green, 2 blue
  int16_t GridSize = 0;     // cells per lattice axis
  int16_t Wireframe = 0;    // 0 filled, anything else lines
  int16_t RenderSpeed = 0;  // time step per frame
  float LumpSize[3] = {0.0f, 0.0f, 0.0f};
};

// One key of the settings file and the text to store under it.
struct IniEntry {
  std::string_view key;  // the key's Shift-JIS bytes
  std::string value;
  friend bool operator==(const IniEntry&, const IniEntry&) = default;
};

// The one record the program uses.
Settings& TheSettings();

// exeDir / "ぷるにも.ini".
std::filesystem::path SettingsFile(const std::filesystem::path& exeDir);

// Our own INI store (IniFileBackend), which every read and write below uses unless given
// another; it keeps nothing between calls.
ProfileBackend& FileProfileBackend();

// Fills settings from file, reading it once through store; never fails. Each key: missing or
// empty gives the default (1, 31, 0, 100, 30, 22, 25); a text that is no number (see
// settings_number.h) or whose whole part lies outside int16_t leaves the field as it was.
void LoadSettings(Settings& settings, const std::filesystem::path& file,
                  ProfileBackend& store = FileProfileBackend());

// A settings file given as its bytes (a page's chosen file), read as LoadSettings reads the
// file into a record that starts at zero, as the saver's does. Refused when it is larger
// than kMaxSettingsBytes (far above the couple of hundred bytes such a file holds) or holds
// none of the seven keys with a value.
inline constexpr std::size_t kMaxSettingsBytes = 64 * 1024;
enum class SettingsBytesError { kTooLarge, kNoSettings };
std::variant<Settings, SettingsBytesError> LoadSettingsFromBytes(std::string_view bytes);

// Section, key and value are Shift-JIS bytes (settings_keys.h has the names).
// Both cut section and key at a NUL and to 128 characters, so a read finds what a
// write with the same names stored. ReadIni gives the value's bytes before its first
// NUL, at most 255 of them (a double-byte character that would be split is dropped),
// or "" when the file, section or key is missing.
std::string ReadIni(std::string_view section, std::string_view key,
                    const std::filesystem::path& file,
                    ProfileBackend& store = FileProfileBackend());

// Writes value exactly as given (the dialog gives " 2"); the value is cut at a NUL.
// Returns false, touching nothing, when the write failed or when what it would store
// could not be read back: a CR or LF, or a Shift-JIS lead byte without its trail byte,
// anywhere; a key that is empty, holds '=' or starts with '[' or ';'; blanks at either
// end of a name; a ']' in the section; a value that reads back longer than 255 bytes.
bool WriteIni(std::string_view section, std::string_view key, std::string_view value,
              const std::filesystem::path& file, ProfileBackend& store = FileProfileBackend());

// Why a save failed, so that the dialog can tell the user; the file is as it was in every
// case.
enum class SaveFailure {
  kNone,      // written
  kInUse,     // another program holds the file
  kReadOnly,  // the file or its folder takes no write
  kTooLarge,  // over kMaxIniFileBytes
  kNoRoom,    // the disk is full
  kEncoding,  // a name or value the file's encoding cannot hold, or an encoding we do not write
  kOther,
};

// Every entry under section, each as WriteIni would write it, all or nothing: the file ends
// with every new value, or, whenever the process dies, as it was. kNone when written;
// otherwise, touching nothing, kOther when any entry is refused (as WriteIni refuses it) or
// the store's cause when the write failed.
SaveFailure SaveIniEntries(std::string_view section, std::span<const IniEntry> entries,
                           const std::filesystem::path& file,
                           ProfileBackend& store = FileProfileBackend());

// SaveIniEntries, true when it wrote.
bool WriteIniEntries(std::string_view section, std::span<const IniEntry> entries,
                     const std::filesystem::path& file,
                     ProfileBackend& store = FileProfileBackend());

}  // namespace purunimo
