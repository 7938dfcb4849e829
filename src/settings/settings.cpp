// SPDX-License-Identifier: MIT
// The process-wide settings record, LoadSettings, and ReadIni/WriteIni on top of a profile
// backend.
#include "settings/settings.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "settings/ini_file.h"
#include "settings/ini_text.h"
#include "settings/profile_backend.h"
#include "settings/setting_facts.h"
#include "settings/settings_keys.h"
#include "settings/settings_number.h"
#include "settings/shift_jis.h"

namespace purunimo {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t kValueBufferBytes = 256;
constexpr std::size_t kNameBufferChars = 128;

std::string_view UpToNul(std::string_view s) { return s.substr(0, s.find('\0')); }

// A name as both ReadIni and WriteIni hand it on: up to a NUL, at most 128 characters.
std::string_view NameAsPassed(std::string_view name) {
  return CutToChars(UpToNul(name), kNameBufferChars);
}

bool HasOuterBlank(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  return !s.empty() && (blank(s.front()) || blank(s.back()));
}

// Whether the file can hold section, key and value so that a later read finds them.
// Anything else would be written, then read back as something else or not at all, and
// every further write would add another copy: a line break anywhere; a lead byte without
// its trail anywhere (closing a section, the ']' would become its trail byte; the
// platform's service drops or replaces it); a key that is empty, holds '=', or opens
// like a section header or a comment; blanks around a name (the reader trims them); a
// ']' in the section; a value the reader would give back cut.
bool IsStorable(std::string_view section, std::string_view key, std::string_view value) {
  constexpr std::string_view kLineBreaks = "\r\n";
  constexpr std::size_t npos = std::string_view::npos;
  for (std::string_view text : {section, key, value}) {
    if (text.find_first_of(kLineBreaks) != npos || HasLoneLeadByte(text)) return false;
  }
  if (key.empty() || key.front() == '[' || key.front() == ';' || HasOuterBlank(key) ||
      FindSingleByte(key, '=') != npos) {
    return false;
  }
  if (HasOuterBlank(section) || FindSingleByte(section, ']') != npos) return false;
  return IniValueAsRead(value).size() < kValueBufferBytes;
}

// The value as a buffer of 256 with its NUL would give it back: before its first NUL, and
// at most 255 bytes of whole characters.
std::string AsReturned(std::string_view raw) {
  std::string_view value = UpToNul(raw);
  if (value.size() >= kValueBufferBytes) {
    std::size_t pos = 0;
    while (pos < value.size()) {
      const std::size_t next = pos + CharLengthAt(value, pos);
      if (next > kValueBufferBytes - 1) break;
      pos = next;
    }
    value = value.substr(0, pos);
  }
  return std::string(value);
}

// One key: an empty text gives the default, a text that does not convert leaves the
// field as it was.
template <typename T>
void LoadField(const std::string& text, T fallback, T& field,
               std::optional<T> (*parse)(std::string_view)) {
  if (text.empty()) {
    field = fallback;
  } else if (std::optional<T> value = parse(text)) {
    field = *value;
  }
}

// The seven keys in the record's order; the names need no cutting (short, no NUL).
constexpr std::string_view kSettingKeys[7] = {
    settings_keys::kColorTone,   settings_keys::kGridSize,    settings_keys::kWireframe,
    settings_keys::kRenderSpeed, settings_keys::kLumpSize[0], settings_keys::kLumpSize[1],
    settings_keys::kLumpSize[2]};

// The record from the keys' texts as the profile gave them.
void LoadFields(Settings& settings, std::vector<std::string> texts) {
  texts.resize(std::size(kSettingKeys));
  for (std::string& text : texts) text = AsReturned(text);
  constexpr const Settings& d = kDefaultSettings;
  LoadField<int16_t>(texts[0], d.ColorTone, settings.ColorTone, ParseSettingInt16);
  LoadField<int16_t>(texts[1], d.GridSize, settings.GridSize, ParseSettingInt16);
  LoadField<int16_t>(texts[2], d.Wireframe, settings.Wireframe, ParseSettingInt16);
  LoadField<int16_t>(texts[3], d.RenderSpeed, settings.RenderSpeed, ParseSettingInt16);
  for (int i = 0; i < 3; ++i) {
    LoadField<float>(texts[4 + i], d.LumpSize[i], settings.LumpSize[i], ParseSettingFloat);
  }
}

}  // namespace

Settings& TheSettings() {
  static Settings settings;
  return settings;
}

fs::path SettingsFile(const fs::path& exeDir) { return exeDir / fs::path(u8"ぷるにも.ini"); }

ProfileBackend& FileProfileBackend() {
  static IniFileBackend fileBackend;
  return fileBackend;
}

void LoadSettings(Settings& settings, const fs::path& file, ProfileBackend& store) {
  LoadFields(settings, store.GetAll(settings_keys::kSection, kSettingKeys, file));
}

std::variant<Settings, SettingsBytesError> LoadSettingsFromBytes(std::string_view bytes) {
  if (bytes.size() > kMaxSettingsBytes) return SettingsBytesError::kTooLarge;
  std::vector<std::string> texts =
      IniValuesFromBytes(std::string(bytes), settings_keys::kSection, kSettingKeys);
  const bool any = std::any_of(texts.begin(), texts.end(),
                               [](const std::string& text) { return !AsReturned(text).empty(); });
  if (!any) return SettingsBytesError::kNoSettings;
  Settings settings;
  LoadFields(settings, std::move(texts));
  return settings;
}

std::string ReadIni(std::string_view section, std::string_view key, const fs::path& file,
                    ProfileBackend& store) {
  return AsReturned(store.Get(NameAsPassed(section), NameAsPassed(key), file));
}

bool WriteIni(std::string_view section, std::string_view key, std::string_view value,
              const fs::path& file, ProfileBackend& store) {
  const IniEntry entry{key, std::string(value)};
  return WriteIniEntries(section, std::span(&entry, 1), file, store);
}

SaveFailure SaveIniEntries(std::string_view section, std::span<const IniEntry> entries,
                           const fs::path& file, ProfileBackend& store) {
  section = NameAsPassed(section);
  std::vector<IniEntry> passed;
  passed.reserve(entries.size());
  for (const IniEntry& entry : entries) {
    IniEntry cut{NameAsPassed(entry.key), std::string(UpToNul(entry.value))};
    if (!IsStorable(section, cut.key, cut.value)) return SaveFailure::kOther;
    passed.push_back(std::move(cut));
  }
  return store.PutAll(section, passed, file);
}

bool WriteIniEntries(std::string_view section, std::span<const IniEntry> entries,
                     const fs::path& file, ProfileBackend& store) {
  return SaveIniEntries(section, entries, file, store) == SaveFailure::kNone;
}

std::vector<std::string> ProfileBackend::GetAll(std::string_view section,
                                                std::span<const std::string_view> keys,
                                                const fs::path& file) {
  std::vector<std::string> values;
  values.reserve(keys.size());
  for (std::string_view key : keys) values.push_back(Get(section, key, file));
  return values;
}

}  // namespace purunimo
