// SPDX-License-Identifier: MIT
// A settings file as users keep it, in each encoding an editor saves it in, for the tests of
// the store that read and save it (natively and under Wine in each locale).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings.h"
#include "settings/settings_keys.h"

namespace purunimo::settings_encoding {

namespace k = settings_keys;

inline constexpr std::array<std::string_view, 7> kKeys = {
    k::kColorTone, k::kGridSize,  k::kWireframe, k::kRenderSpeed,
    k::kLumpSize1, k::kLumpSize2, k::kLumpSize3};
// The same names as an editor saving UTF-8 writes them.
inline constexpr std::array<std::string_view, 7> kUtf8Keys = {
    "\xE8\x89\xB2\xE8\xAA\xBF",  // 色調
    "\xE3\x82\xB0\xE3\x83\xAA\xE3\x83\x83\xE3\x83\x89\xE3\x82\xB5\xE3\x82\xA4\xE3\x82\xBA",
    "\xE3\x83\xAF\xE3\x82\xA4\xE3\x83\xA4\xE3\x83\xBC\xE3\x83\x95\xE3\x83\xAC\xE3\x83\xBC\xE3\x83"
    "\xA0\xE8\xA1\xA8\xE7\xA4\xBA",
    "\xE3\x83\xAC\xE3\x83\xB3\xE3\x83\x80\xE3\x83\xAA\xE3\x83\xB3\xE3\x82\xB0\xE9\x80\x9F\xE5\xBA"
    "\xA6",
    "\xE3\x81\x93\xE3\x81\xB6\xE3\x81\xAE\xE5\xA4\xA7\xE3\x81\x8D\xE3\x81\x95"
    "1",
    "\xE3\x81\x93\xE3\x81\xB6\xE3\x81\xAE\xE5\xA4\xA7\xE3\x81\x8D\xE3\x81\x95"
    "2",
    "\xE3\x81\x93\xE3\x81\xB6\xE3\x81\xAE\xE5\xA4\xA7\xE3\x81\x8D\xE3\x81\x95"
    "3"};

// ぷるにも in each form, for a comment line of the user's own.
inline constexpr std::string_view kSjisName = "\x82\xd5\x82\xe9\x82\xc9\x82\xe0";
inline constexpr std::string_view kUtf8Name = "\xE3\x81\xB7\xE3\x82\x8B\xE3\x81\xAB\xE3\x82\x82";

using Values = std::array<std::string_view, 7>;
inline const Values kFileValues = {" 2", " 40", " 1", " 250", " 10", " 50", " 12"};
inline const Values kNewValues = {" 0", " 5", " 0", " 10", " 30", " 22", " 25"};

enum class Form { kShiftJis, kUtf8, kUtf8Mark, kUtf16Le, kUtf16Be };

// UTF-8 to UTF-16 units, written out independently of the code under test.
inline std::string Utf16(std::string_view utf8, bool bigEndian) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = n == 1 ? b : b & (0x7F >> n);
    for (int j = 1; j < n; ++j) c = c << 6 | (static_cast<unsigned char>(utf8[i + j]) & 0x3F);
    i += n;
    std::vector<char32_t> units;
    if (c >= 0x10000) {
      units = {0xD800 + ((c - 0x10000) >> 10), 0xDC00 + ((c - 0x10000) & 0x3FF)};
    } else {
      units = {c};
    }
    for (char32_t u : units) {
      const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
      out += bigEndian ? hi : lo;
      out += bigEndian ? lo : hi;
    }
  }
  return out;
}

// A file as a user keeps it: a comment and a section of their own around ours, a blank
// before one '=', a line in scripts Shift-JIS lacks where the encoding can hold them. The
// values are the dialog's texts, so a save of the same values gives the same bytes.
inline std::string UserFile(Form form, const Values& values, std::string_view eol) {
  const bool sjis = form == Form::kShiftJis;
  const auto& keys = sjis ? kKeys : kUtf8Keys;
  std::string text = "; " + std::string(sjis ? kSjisName : kUtf8Name) + std::string(eol);
  text += "[Section]" + std::string(eol);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    text +=
        std::string(keys[i]) + (i == 1 ? " =" : "=") + std::string(values[i]) + std::string(eol);
  }
  text += "[Other]" + std::string(eol) + "x=" + (sjis ? "1" : "caf\xC3\xA9 \xF0\x9F\x98\x80") +
          std::string(eol);
  switch (form) {
    case Form::kUtf8Mark:
      return "\xEF\xBB\xBF" + text;
    case Form::kUtf16Le:
      return "\xFF\xFE" + Utf16(text, false);
    case Form::kUtf16Be:
      return "\xFE\xFF" + Utf16(text, true);
    default:
      return text;
  }
}

inline std::vector<IniEntry> Entries(const Values& values) {
  std::vector<IniEntry> entries;
  for (std::size_t i = 0; i < kKeys.size(); ++i)
    entries.push_back({kKeys[i], std::string(values[i])});
  return entries;
}

}  // namespace purunimo::settings_encoding
