// SPDX-License-Identifier: MIT
// The encodings a settings file comes in as editors save it, told apart from the file's
// own bytes, and the conversions that let a save change the seven values and nothing else.
//
// A mark decides: UTF-8 (EF BB BF), UTF-16 little-endian (FF FE) or big-endian (FE FF);
// a UTF-32 mark names an encoding the store neither reads nor writes. Without a mark the
// file is Shift-JIS, as the program has always read it, unless the settings' section and
// keys are found only when the file is read as UTF-8 (where none of them is there, the
// section and keys asked for decide the same way). Validity alone decides nothing: most
// Japanese text in UTF-8 is also valid Shift-JIS.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "settings/ini_text.h"

namespace purunimo {

enum class TextEncoding { kShiftJis, kUtf8, kUtf8Mark, kUtf16Le, kUtf16Be, kUnknown };

// A file's text as the INI scanner works on it: Shift-JIS bytes as they are, or UTF-8 for
// every other encoding (a UTF-16 file's units converted without loss, lone surrogates
// included). The mark is not part of the text.
struct IniDocument {
  TextEncoding encoding = TextEncoding::kShiftJis;
  std::string text;
  std::string oddByte;  // a UTF-16 file's odd last byte, put back as it was
};

IniCharset CharsetOf(TextEncoding encoding);

// Shift-JIS (code page 932, as the platform converts it) to UTF-8; nullopt when a byte or
// pair is no character there (a lead byte without its trail, an unassigned pair), or is the
// second spelling of one (Utf8ToShiftJis would give back the other).
std::optional<std::string> ShiftJisToUtf8(std::string_view sjis);

// UTF-8 to code page 932; '?' for each character it has no code for and each byte that is
// no UTF-8.
std::string Utf8ToShiftJis(std::string_view utf8);

// What EqualIgnoringCase is for Shift-JIS names, on UTF-8 ones: the same letters fold
// (ASCII, full-width Latin, Greek and Cyrillic capitals).
bool EqualIgnoringCaseUtf8(std::string_view a, std::string_view b);

// The file's encoding by the rules above; section and keys are Shift-JIS bytes.
TextEncoding DetectIniEncoding(std::string_view raw, std::string_view section,
                               std::span<const std::string_view> keys);

// raw as a document in its detected encoding (kUnknown: an empty text).
IniDocument DecodeIniFile(std::string raw, std::string_view section,
                          std::span<const std::string_view> keys);

// The file's bytes for a document: its mark, its text in its own encoding, its odd byte.
// For a document decoded from raw and left as it was, exactly raw.
std::string EncodeIniFile(const IniDocument& document);

}  // namespace purunimo
