// SPDX-License-Identifier: MIT
// INI text at the byte level, read and edited the way the Windows profile-string
// service does it. Works on Shift-JIS (ANSI) bytes, or on UTF-8 for a file in any other
// encoding (text_encoding.h turns the file's bytes into one of the two).
//
// Reading: lines end at CR, LF or CRLF. A line whose first non-blank is '[' opens a
// section named by the text up to the first single-byte ']' (or the line's end).
// Inside a section a line with '=' is a key: the name before the first '=' and the
// value after it. Names end at a NUL; names and values lose the blanks (space, tab)
// around them; a value enclosed in a matching pair of '"' or '\'' loses the pair. Lines
// starting with ';' and lines without '=' are never keys. Names match case-insensitively
// (EqualIgnoringCase). Only the first section of a name is searched, and the first key
// of a name in it wins.
//
// Writing keeps every other byte. An existing key keeps its line up to and including
// '=', the value after it is replaced. A new key goes after the section's last key line
// (after its header when it has none); a missing section is appended at the end. New
// lines use the text's first line end, CRLF in a text that has none.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace purunimo {

// How the text is walked: Shift-JIS double-byte characters, or UTF-8. Names, keys and
// values passed in are in the same encoding as the text.
enum class IniCharset { kShiftJis, kUtf8 };

// The value of key in section, or nullopt when the section or key is missing.
std::optional<std::string> IniLookup(std::string_view text, std::string_view section,
                                     std::string_view key,
                                     IniCharset charset = IniCharset::kShiftJis);

// The values of keys in section, each as IniLookup gives it, from one pass over the text.
std::vector<std::optional<std::string>> IniLookupAll(std::string_view text,
                                                     std::string_view section,
                                                     std::span<const std::string_view> keys,
                                                     IniCharset charset = IniCharset::kShiftJis);

// What a lookup gives for a key line holding written after its '=': the value without
// the blanks around it and without one enclosing pair of matching quotes.
std::string_view IniValueAsRead(std::string_view written);

// text with key in section set to value, the section and key added when missing.
std::string IniAssign(std::string_view text, std::string_view section, std::string_view key,
                      std::string_view value, IniCharset charset = IniCharset::kShiftJis);

}  // namespace purunimo
