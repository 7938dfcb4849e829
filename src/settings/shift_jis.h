// SPDX-License-Identifier: MIT
// Shift-JIS (code page 932) byte helpers for the settings file: walking a string
// character by character and comparing names the way the profile service does.
#pragma once

#include <cstddef>
#include <string_view>

namespace purunimo {

// True when the byte at pos starts a double-byte character, i.e. a lead byte
// followed by a valid trail byte. A lead byte with no valid trail counts alone.
bool IsDoubleByteAt(std::string_view text, std::size_t pos);

// True when text holds a lead byte without its trail byte: no valid Shift-JIS text. A
// byte written after it (a ']' closing a section) could join it into one character, and
// the platform's service drops such a byte or turns it into another character.
bool HasLoneLeadByte(std::string_view text);

// Length in bytes (1 or 2) of the character starting at pos.
inline std::size_t CharLengthAt(std::string_view text, std::size_t pos) {
  return IsDoubleByteAt(text, pos) ? 2 : 1;
}

// Position of the first single-byte character ch at or after from, skipping
// trail bytes (0x5C or 0x5D as the second byte of a kanji is not a match).
std::size_t FindSingleByte(std::string_view text, char ch, std::size_t from = 0);

// Case-insensitive comparison: ASCII letters and the full-width Latin, Greek and
// Cyrillic letters fold; a trail byte on its own is never folded.
bool EqualIgnoringCase(std::string_view a, std::string_view b);

// The first maxChars characters of text (a double-byte character counts once).
std::string_view CutToChars(std::string_view text, std::size_t maxChars);

}  // namespace purunimo
