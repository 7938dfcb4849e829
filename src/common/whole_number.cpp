// SPDX-License-Identifier: MIT
// Strict decimal parsing for command-line values.
#include "common/whole_number.h"

namespace purunimo {

// Accepts the text only if every character after an optional sign is a digit and the signed value
// lies within [low, high].
std::optional<int64_t> ParseWholeNumber(std::string_view text, int64_t low, int64_t high) {
  size_t p = 0;
  bool negative = false;
  if (p < text.size() && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
  // Empty text and a lone sign stop here, so at least one digit is needed.
  if (p == text.size()) return std::nullopt;
  int64_t magnitude = 0;
  for (; p < text.size(); ++p) {
    if (text[p] < '0' || text[p] > '9') return std::nullopt;
    magnitude = magnitude * 10 + (text[p] - '0');
    // Checking after each digit keeps the next multiplication by ten well inside 64 bits.
    if (magnitude > (int64_t{1} << 40)) return std::nullopt;  // far beyond any range here
  }
  const int64_t value = negative ? -magnitude : magnitude;
  if (value < low || value > high) return std::nullopt;
  return value;
}

}  // namespace purunimo
