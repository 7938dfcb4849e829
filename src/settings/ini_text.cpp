// SPDX-License-Identifier: MIT
// Line scanner behind IniLookup, IniLookupAll and IniAssign; one pass, no allocation per line.
#include "settings/ini_text.h"

#include <cstddef>
#include <utility>

#include "settings/shift_jis.h"
#include "settings/text_encoding.h"

namespace purunimo {
namespace {

constexpr std::size_t npos = std::string_view::npos;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// A section or key name as written: up to a NUL (as the platform's service reads
// names, so a NUL in a name never makes a second key beside the first), blanks trimmed.
std::string_view Name(std::string_view s) { return Trim(s.substr(0, s.find('\0'))); }

// One line: its text [begin, end) and its line end [end, next).
struct Line {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t next = 0;
};

class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}

  bool Next(Line& line) {
    if (pos_ >= text_.size()) return false;
    line.begin = pos_;
    std::size_t end = text_.find_first_of("\r\n", pos_);
    if (end == npos) end = text_.size();
    line.end = end;
    if (end < text_.size() && text_[end] == '\r' && end + 1 < text_.size() &&
        text_[end + 1] == '\n') {
      line.next = end + 2;
    } else {
      line.next = end < text_.size() ? end + 1 : end;
    }
    pos_ = line.next;
    return true;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

enum class Kind { kOther, kSection, kKey };

// What a line is, with the section name or the key's name, '=' position and value.
struct Parsed {
  Kind kind = Kind::kOther;
  std::string_view name;
  std::size_t equals = npos;  // offset in the whole text
  std::string_view value;
};

// The walking rules of the text's encoding: in UTF-8 no byte of a longer character is
// ASCII, so a plain search finds single-byte characters.
std::size_t FindSingle(std::string_view text, char ch, std::size_t from, IniCharset charset) {
  if (charset == IniCharset::kUtf8) return text.find(ch, from);
  return FindSingleByte(text, ch, from);
}

bool SameName(std::string_view a, std::string_view b, IniCharset charset) {
  return charset == IniCharset::kUtf8 ? EqualIgnoringCaseUtf8(a, b) : EqualIgnoringCase(a, b);
}

Parsed ParseLine(std::string_view text, const Line& line, IniCharset charset) {
  Parsed parsed;
  std::string_view body = text.substr(line.begin, line.end - line.begin);
  std::size_t lead = 0;
  while (lead < body.size() && IsBlank(body[lead])) ++lead;
  if (lead == body.size()) return parsed;
  if (body[lead] == '[') {
    std::size_t close = FindSingle(body, ']', lead + 1, charset);
    if (close == npos) close = body.size();
    parsed.kind = Kind::kSection;
    parsed.name = Name(body.substr(lead + 1, close - lead - 1));
    return parsed;
  }
  if (body[lead] == ';') return parsed;
  std::size_t eq = FindSingle(body, '=', lead, charset);
  if (eq == npos) return parsed;
  parsed.kind = Kind::kKey;
  parsed.name = Name(body.substr(lead, eq - lead));
  parsed.equals = line.begin + eq;
  parsed.value = Trim(body.substr(eq + 1));
  return parsed;
}

std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    return v.substr(1, v.size() - 2);
  }
  return v;
}

std::string_view FirstLineEnd(std::string_view text) {
  std::size_t pos = text.find_first_of("\r\n");
  if (pos == npos) return "\r\n";
  if (text[pos] == '\n') return "\n";
  return (pos + 1 < text.size() && text[pos + 1] == '\n') ? "\r\n" : "\r";
}

// Where the target section and key sit in the text.
struct Layout {
  bool sectionFound = false;
  std::size_t insertAt = 0;  // just after the section's last key line, or its header
  bool insertNeedsLineEnd = false;
  std::size_t keyEquals = npos;
  std::size_t keyLineEnd = 0;
  std::string_view value;
};

Layout Locate(std::string_view text, std::string_view section, std::string_view key,
              IniCharset charset) {
  Layout layout;
  LineReader reader(text);
  Line line;
  bool inSection = false;
  while (reader.Next(line)) {
    Parsed parsed = ParseLine(text, line, charset);
    if (parsed.kind == Kind::kSection) {
      if (layout.sectionFound) break;  // only the first section of the name counts
      inSection = SameName(parsed.name, section, charset);
      if (inSection) {
        layout.sectionFound = true;
        layout.insertAt = line.next;
        layout.insertNeedsLineEnd = line.next == line.end;
      }
      continue;
    }
    if (!inSection || parsed.kind != Kind::kKey) continue;
    if (SameName(parsed.name, key, charset)) {
      layout.keyEquals = parsed.equals;
      layout.keyLineEnd = line.end;
      layout.value = parsed.value;
      break;
    }
    layout.insertAt = line.next;
    layout.insertNeedsLineEnd = line.next == line.end;
  }
  return layout;
}

}  // namespace

std::string_view IniValueAsRead(std::string_view written) { return Unquote(Trim(written)); }

std::optional<std::string> IniLookup(std::string_view text, std::string_view section,
                                     std::string_view key, IniCharset charset) {
  return std::move(IniLookupAll(text, section, std::span(&key, 1), charset).front());
}

std::vector<std::optional<std::string>> IniLookupAll(std::string_view text,
                                                     std::string_view section,
                                                     std::span<const std::string_view> keys,
                                                     IniCharset charset) {
  std::vector<std::optional<std::string>> values(keys.size());
  std::size_t missing = keys.size();
  LineReader reader(text);
  Line line;
  bool inSection = false, sectionFound = false;
  while (missing > 0 && reader.Next(line)) {
    Parsed parsed = ParseLine(text, line, charset);
    if (parsed.kind == Kind::kSection) {
      if (sectionFound) break;  // only the first section of the name counts
      inSection = sectionFound = SameName(parsed.name, section, charset);
      continue;
    }
    if (!inSection || parsed.kind != Kind::kKey) continue;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (!values[i] && SameName(parsed.name, keys[i], charset)) {  // the first key line wins
        values[i] = std::string(Unquote(parsed.value));
        --missing;
      }
    }
  }
  return values;
}

std::string IniAssign(std::string_view text, std::string_view section, std::string_view key,
                      std::string_view value, IniCharset charset) {
  Layout layout = Locate(text, section, key, charset);
  const std::string_view eol = FirstLineEnd(text);
  std::string out;
  out.reserve(text.size() + section.size() + key.size() + value.size() + 8);
  if (layout.keyEquals != npos) {
    out.append(text.substr(0, layout.keyEquals + 1));
    out.append(value);
    out.append(text.substr(layout.keyLineEnd));
    return out;
  }
  if (layout.sectionFound) {
    out.append(text.substr(0, layout.insertAt));
    if (layout.insertNeedsLineEnd) out.append(eol);
    out.append(key).append("=").append(value).append(eol);
    out.append(text.substr(layout.insertAt));
    return out;
  }
  out.append(text);
  if (!text.empty() && text.back() != '\n' && text.back() != '\r') out.append(eol);
  out.append("[").append(section).append("]").append(eol);
  out.append(key).append("=").append(value).append(eol);
  return out;
}

}  // namespace purunimo
