// SPDX-License-Identifier: MIT
// Encoding detection and conversion for the settings file: code page 932 through its
// table, UTF-16 through UTF-8 without loss, and the case folding of names in UTF-8.
#include "settings/text_encoding.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "settings/cp932_table.h"
#include "settings/settings_keys.h"

namespace purunimo {
namespace {

// Finds out which encoding a settings file's bytes are in, turns them into text that the INI code
// can search, and turns that text back into the same encoding. In memory the text is Shift-JIS for
// a Shift-JIS file and UTF-8 for the others, so the Shift-JIS names are converted before they are
// looked for in UTF-8 text. DecodeIniFile must run first, because the encoding and odd byte it
// records tell EncodeIniFile which mark, byte order and tail to put back. The one state kept
// between calls is EncoderTable's list, built at its first use.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

bool IsLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// 0x7F is no trail byte, so the second range subtracts one more to leave no gap: 0x7E gives 62,
// 0x80 gives 63, and 0xFC gives 187, the last of 188 columns. -1 means that b cannot be a trail.
int TrailColumn(unsigned char b) {
  if (b >= 0x40 && b <= 0x7E) return b - 0x40;
  if (b >= 0x80 && b <= 0xFC) return b - 0x41;
  return -1;
}

// The character of a lead and trail byte; 0 when none is assigned.
char32_t DoubleByteChar(unsigned char lead, int column) {
  // These ten leads have no rows in the table; their characters are computed into the private use
  // area, from U+E000 for F0 40 to U+E757 for F9 FC.
  if (lead >= 0xF0 && lead <= 0xF9) return 0xE000 + (lead - 0xF0) * 188 + column;
  // The table's rows are packed without the unused leads: 0x81 to 0x9F are rows 0 to 30, 0xE0 to
  // 0xEF rows 31 to 46, 0xFA to 0xFC rows 47 to 49. Any other lead would index the wrong row, so
  // callers test IsLead first.
  const int row = lead <= 0x9F ? lead - 0x81 : lead <= 0xEF ? lead - 0xE0 + 31 : lead - 0xFA + 47;
  return cp932::kDoubleByte[row][column];
}

// Single bytes outside ASCII: the half-width katakana, and 0x80 as the platform passes it;
// 0xA0 and 0xFD to 0xFF are no character to the platform's converter (under Wine).
char32_t SingleByteChar(unsigned char b) {
  // NUL gives 0 as well, the same as "no character"; a caller that may meet a NUL has to look at
  // the byte too.
  if (b < 0x80) return b;
  if (b >= 0xA1 && b <= 0xDF) return 0xFF61 + (b - 0xA1);
  return b == 0x80 ? 0x80 : 0;
}

// Surrogates are not refused: U+D800 becomes ED A0 80, which Utf8CharAt reads back.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | c >> 6));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | c >> 12));
    out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | c >> 18));
    out.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Above U+10FFFF, so it equals no character that Utf8CharAt can decode.
constexpr char32_t kNoChar = 0xFFFFFFFF;

// The character at pos and its length in bytes; kNoChar, length 1, for a byte that starts
// no well-formed sequence. Surrogates in three bytes are taken: they are how a UTF-16
// file's lone surrogates travel through the text.
char32_t Utf8CharAt(std::string_view s, std::size_t pos, std::size_t* length) {
  const auto b0 = static_cast<unsigned char>(s[pos]);
  *length = 1;
  if (b0 < 0x80) return b0;
  std::size_t n = 0;
  char32_t c = 0, minimum = 0;
  // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    n = 2, c = b0 & 0x1F, minimum = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 3, c = b0 & 0x0F, minimum = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 4, c = b0 & 0x07, minimum = 0x10000;
  } else {
    return kNoChar;
  }
  if (pos + n > s.size()) return kNoChar;
  for (std::size_t i = 1; i < n; ++i) {
    const auto b = static_cast<unsigned char>(s[pos + i]);
    if ((b & 0xC0) != 0x80) return kNoChar;
    c = c << 6 | (b & 0x3F);
  }
  // Refuses overlong forms and values past Unicode's end: E0 80 80 decodes to 0, below the minimum
  // 0x800, and F4 90 80 80 to 0x110000. The length is still 1 here, so the caller steps over one
  // byte and tries again at the next.
  if (c < minimum || c > 0x10FFFF) return kNoChar;
  *length = n;
  return c;
}

// Code page 932's code for each character it has, the preferred one where there are two.
const std::vector<std::pair<char32_t, uint16_t>>& EncoderTable() {
  static const std::vector<std::pair<char32_t, uint16_t>> table = [] {
    std::vector<std::pair<char32_t, uint16_t>> pairs;
    const auto second = std::begin(cp932::kSecondSpellings);
    const auto secondEnd = std::end(cp932::kSecondSpellings);
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      if (!IsLead(static_cast<unsigned char>(lead))) continue;
      for (int trail = 0x40; trail <= 0xFC; ++trail) {
        const int column = TrailColumn(static_cast<unsigned char>(trail));
        if (column < 0) continue;
        const char32_t c = DoubleByteChar(static_cast<unsigned char>(lead), column);
        const auto code = static_cast<uint16_t>(lead << 8 | trail);
        // Skipping the second spellings leaves the preferred code for a character that has two.
        // ShiftJisToUtf8 refuses those same codes, so what it accepts comes back from
        // Utf8ToShiftJis as the same bytes.
        if (c != 0 && std::find(second, secondEnd, code) == secondEnd) pairs.emplace_back(c, code);
      }
    }
    // ASCII is not in the table; Utf8ToShiftJis copies it without a look-up.
    for (int b = 0x80; b <= 0xFF; ++b) {
      if (const char32_t c = SingleByteChar(static_cast<unsigned char>(b)); c != 0) {
        pairs.emplace_back(c, static_cast<uint16_t>(b));
      }
    }
    // Utf8ToShiftJis searches with lower_bound, which needs this order by character, then code.
    std::sort(pairs.begin(), pairs.end());
    return pairs;
  }();
  return table;
}

// Case folding of the letters that EqualIgnoringCase folds in Shift-JIS.
char32_t Folded(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 0x20;
  if (c >= 0xFF21 && c <= 0xFF3A) return c + 0x20;                 // full-width Latin
  // U+03A2 is unassigned; folded, it would equal the final sigma U+03C2.
  if (c >= 0x0391 && c <= 0x03A9 && c != 0x03A2) return c + 0x20;  // Greek
  if (c >= 0x0410 && c <= 0x042F) return c + 0x20;                 // Cyrillic
  if (c == 0x0401) return 0x0451;                                  // Ё
  return c;
}

std::string Utf16ToUtf8(std::string_view units, bool bigEndian) {
  std::string out;
  // Enough for any input: a two-byte unit becomes at most three bytes, and a surrogate pair's four
  // bytes stay four.
  out.reserve(units.size() + units.size() / 2);
  const auto unitAt = [&](std::size_t i) -> char32_t {
    const auto a = static_cast<unsigned char>(units[i]);
    const auto b = static_cast<unsigned char>(units[i + 1]);
    return bigEndian ? (a << 8 | b) : (b << 8 | a);
  };
  for (std::size_t i = 0; i + 1 < units.size(); i += 2) {
    char32_t c = unitAt(i);
    // The pair needs a whole second unit, hence i + 3. A high surrogate without a low one after it
    // goes on alone as c.
    if (c >= 0xD800 && c <= 0xDBFF && i + 3 < units.size()) {
      const char32_t low = unitAt(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600. The extra step of 2 below
        // skips the low half.
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    AppendUtf8(out, c);
  }
  return out;
}

// Takes one 16-bit unit; Utf8ToUtf16 splits anything from 0x10000 up before it calls this.
void AppendUtf16Unit(std::string& out, char32_t unit, bool bigEndian) {
  const char hi = static_cast<char>(unit >> 8), lo = static_cast<char>(unit & 0xFF);
  out.push_back(bigEndian ? hi : lo);
  out.push_back(bigEndian ? lo : hi);
}

std::string Utf8ToUtf16(std::string_view text, bool bigEndian) {
  std::string out;
  out.reserve(text.size() * 2);
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t length = 1;
    char32_t c = Utf8CharAt(text, pos, &length);
    pos += length;
    if (c == kNoChar) c = 0xFFFD;  // not from a UTF-16 file, nor from anything we insert
    if (c >= 0x10000) {
      AppendUtf16Unit(out, 0xD800 + ((c - 0x10000) >> 10), bigEndian);
      AppendUtf16Unit(out, 0xDC00 + ((c - 0x10000) & 0x3FF), bigEndian);
    } else {
      AppendUtf16Unit(out, c, bigEndian);
    }
  }
  return out;
}

// The section and keys must already be in the text's own charset; nothing is converted here.
bool AnyKeyFound(std::string_view text, std::string_view section,
                 std::span<const std::string_view> keys, IniCharset charset) {
  const auto found = IniLookupAll(text, section, keys, charset);
  return std::any_of(found.begin(), found.end(), [](const auto& v) { return v.has_value(); });
}

}  // namespace

IniCharset CharsetOf(TextEncoding encoding) {
  return encoding == TextEncoding::kShiftJis ? IniCharset::kShiftJis : IniCharset::kUtf8;
}

// All or nothing: a lead without its trail, an unassigned code or a second spelling gives nullopt
// for the whole text. For example 90 46 is row 15, column 6, which is 色, and comes out as E8 89
// B2.
std::optional<std::string> ShiftJisToUtf8(std::string_view sjis) {
  std::string out;
  out.reserve(sjis.size() + sjis.size() / 2);
  for (std::size_t pos = 0; pos < sjis.size(); ++pos) {
    const auto b = static_cast<unsigned char>(sjis[pos]);
    char32_t c = 0;
    if (IsLead(b)) {
      const int column =
          pos + 1 < sjis.size() ? TrailColumn(static_cast<unsigned char>(sjis[pos + 1])) : -1;
      if (column < 0) return std::nullopt;
      c = DoubleByteChar(b, column);
      const auto code = static_cast<uint16_t>(b << 8 | static_cast<unsigned char>(sjis[pos + 1]));
      ++pos;
      if (c == 0 || std::binary_search(std::begin(cp932::kSecondSpellings),
                                       std::end(cp932::kSecondSpellings), code)) {
        return std::nullopt;
      }
    } else {
      c = SingleByteChar(b);
      // A real NUL byte passes; only another byte that gives 0 is unassigned.
      if (c == 0 && b != 0) return std::nullopt;
    }
    AppendUtf8(out, c);
  }
  return out;
}

// Unlike ShiftJisToUtf8 this cannot fail: a character that code page 932 lacks becomes one '?',
// and so does each byte that is no UTF-8.
std::string Utf8ToShiftJis(std::string_view utf8) {
  const auto& table = EncoderTable();
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    std::size_t length = 1;
    const char32_t c = Utf8CharAt(utf8, pos, &length);
    pos += length;
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      continue;
    }
    // Code 0 sorts before every real code, so the search lands on the character's first entry if
    // it has one.
    const auto at =
        std::lower_bound(table.begin(), table.end(), std::pair<char32_t, uint16_t>(c, 0));
    if (c == kNoChar || at == table.end() || at->first != c) {
      out.push_back('?');
    } else if (at->second < 0x100) {
      out.push_back(static_cast<char>(at->second));
    } else {
      out.push_back(static_cast<char>(at->second >> 8));
      out.push_back(static_cast<char>(at->second & 0xFF));
    }
  }
  return out;
}

bool EqualIgnoringCaseUtf8(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    std::size_t la = 1, lb = 1;
    const char32_t ca = Utf8CharAt(a, i, &la), cb = Utf8CharAt(b, j, &lb);
    // A byte that is no UTF-8 equals only the same byte.
    if (ca == kNoChar || cb == kNoChar) {
      if (ca != cb || a[i] != b[j]) return false;
    } else if (Folded(ca) != Folded(cb)) {
      return false;
    }
    i += la;
    j += lb;
  }
  // Both must be used up, or a name would equal a longer one that begins with it.
  return i == a.size() && j == b.size();
}

// A mark at the start decides at once; without one, the encoding is the one in which a known key
// is found. The section and keys come in as Shift-JIS bytes.
TextEncoding DetectIniEncoding(std::string_view raw, std::string_view section,
                               std::span<const std::string_view> keys) {
  if (raw.starts_with(kUtf8Mark)) return TextEncoding::kUtf8Mark;
  // UTF-32's little-endian mark starts with UTF-16's.
  if (raw.starts_with(std::string_view("\xFF\xFE\0\0", 4)) ||
      raw.starts_with(std::string_view("\0\0\xFE\xFF", 4))) {
    // The explicit length 4 above keeps the NULs in the marks. Without it the first would end
    // after FF FE and match every little-endian UTF-16 file.
    return TextEncoding::kUnknown;
  }
  if (raw.starts_with(kUtf16LeMark)) return TextEncoding::kUtf16Le;
  if (raw.starts_with(kUtf16BeMark)) return TextEncoding::kUtf16Be;
  // The settings' own section and keys decide first, so that a read or write of any one key
  // finds the file as the dialog's seven do; the names asked for only where those are absent.
  namespace k = settings_keys;
  constexpr std::string_view kOwnKeys[7] = {k::kColorTone,   k::kGridSize,    k::kWireframe,
                                            k::kRenderSpeed, k::kLumpSize[0], k::kLumpSize[1],
                                            k::kLumpSize[2]};
  using Names = std::pair<std::string_view, std::span<const std::string_view>>;
  const auto found = [&](IniCharset charset, std::string_view s,
                         std::span<const std::string_view> names) {
    if (charset == IniCharset::kShiftJis) return AnyKeyFound(raw, s, names, charset);
    const std::optional<std::string> utf8Section = ShiftJisToUtf8(s);
    if (!utf8Section) return false;
    std::vector<std::string> utf8Keys;
    for (std::string_view key : names) {
      // A key with no UTF-8 form is left out, and the others can still be found.
      if (std::optional<std::string> u = ShiftJisToUtf8(key)) utf8Keys.push_back(std::move(*u));
    }
    // Made only once utf8Keys is complete, since a push_back can move the strings and leave
    // earlier views dangling.
    const std::vector<std::string_view> views(utf8Keys.begin(), utf8Keys.end());
    return AnyKeyFound(raw, *utf8Section, views, charset);
  };
  for (const auto& [s, names] : {Names{k::kSection, kOwnKeys}, Names{section, keys}}) {
    if (found(IniCharset::kShiftJis, s, names)) return TextEncoding::kShiftJis;
    if (found(IniCharset::kUtf8, s, names)) return TextEncoding::kUtf8;
  }
  // An empty file, or one with none of the names, counts as Shift-JIS.
  return TextEncoding::kShiftJis;
}

// For kUnknown the text stays empty, so the encoding, not the text, tells such a file from an
// empty one.
IniDocument DecodeIniFile(std::string raw, std::string_view section,
                          std::span<const std::string_view> keys) {
  IniDocument document;
  document.encoding = DetectIniEncoding(raw, section, keys);
  switch (document.encoding) {
    case TextEncoding::kShiftJis:
    case TextEncoding::kUtf8:
      document.text = std::move(raw);
      break;
    case TextEncoding::kUtf8Mark:
      document.text = raw.substr(kUtf8Mark.size());
      break;
    case TextEncoding::kUtf16Le:
    case TextEncoding::kUtf16Be: {
      const std::string_view units = std::string_view(raw).substr(2);
      document.text = Utf16ToUtf8(units, document.encoding == TextEncoding::kUtf16Be);
      // Utf16ToUtf8 reads whole units only: of five bytes after the mark it converts four, and the
      // fifth is kept here for EncodeIniFile to put back at the end.
      if (units.size() % 2 != 0) document.oddByte = units.substr(units.size() - 1);
      break;
    }
    case TextEncoding::kUnknown:
      break;
  }
  return document;
}

// Undoes DecodeIniFile: a UTF-16 document whose text was not changed gives its old bytes again,
// lone surrogates and odd last byte included.
std::string EncodeIniFile(const IniDocument& document) {
  switch (document.encoding) {
    case TextEncoding::kUtf8Mark:
      return std::string(kUtf8Mark) + document.text;
    case TextEncoding::kUtf16Le:
      return std::string(kUtf16LeMark) + Utf8ToUtf16(document.text, false) + document.oddByte;
    case TextEncoding::kUtf16Be:
      return std::string(kUtf16BeMark) + Utf8ToUtf16(document.text, true) + document.oddByte;
    default:
      return document.text;
  }
}

}  // namespace purunimo
