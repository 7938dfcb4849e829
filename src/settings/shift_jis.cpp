// SPDX-License-Identifier: MIT
// Shift-JIS character walking and case folding for section and key names.
#include "settings/shift_jis.h"

#include <cstdint>

namespace purunimo {
namespace {

bool IsLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool IsTrail(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// One character as a number, upper case folded to lower case. Double-byte
// characters keep their lead byte in the high half so they never equal a single byte.
uint32_t FoldedCharAt(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (!IsDoubleByteAt(text, pos)) {
    return (lead >= 'A' && lead <= 'Z') ? lead + 0x20u : lead;
  }
  unsigned trail = static_cast<unsigned char>(text[pos + 1]);
  if (lead == 0x82 && trail >= 0x60 && trail <= 0x79) {
    trail += 0x21;  // full-width A-Z to a-z
  } else if (lead == 0x83 && trail >= 0x9F && trail <= 0xB6) {
    trail += 0x20;  // Greek capitals to small letters
  } else if (lead == 0x84 && trail >= 0x40 && trail <= 0x60) {
    // Cyrillic small letters run from 0x70 but skip 0x7F, which is no trail byte.
    trail += 0x30;
    if (trail >= 0x7F) ++trail;
  }
  return 0x10000u | (static_cast<uint32_t>(lead) << 8) | trail;
}

}  // namespace

bool IsDoubleByteAt(std::string_view text, std::size_t pos) {
  return pos + 1 < text.size() && IsLead(static_cast<unsigned char>(text[pos])) &&
         IsTrail(static_cast<unsigned char>(text[pos + 1]));
}

bool HasLoneLeadByte(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size(); pos += CharLengthAt(text, pos)) {
    if (!IsDoubleByteAt(text, pos) && IsLead(static_cast<unsigned char>(text[pos]))) return true;
  }
  return false;
}

std::size_t FindSingleByte(std::string_view text, char ch, std::size_t from) {
  for (std::size_t pos = from; pos < text.size(); pos += CharLengthAt(text, pos)) {
    if (text[pos] == ch && !IsDoubleByteAt(text, pos)) return pos;
  }
  return std::string_view::npos;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (FoldedCharAt(a, i) != FoldedCharAt(b, j)) return false;
    i += CharLengthAt(a, i);
    j += CharLengthAt(b, j);
  }
  return i == a.size() && j == b.size();
}

std::string_view CutToChars(std::string_view text, std::size_t maxChars) {
  std::size_t pos = 0;
  for (std::size_t n = 0; n < maxChars && pos < text.size(); ++n) pos += CharLengthAt(text, pos);
  return text.substr(0, pos);
}

}  // namespace purunimo
