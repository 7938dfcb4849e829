// SPDX-License-Identifier: MIT
// Number-to-text forms of the settings dialog and its half-even rounding.
#include "dialog_model/value_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace purunimo {

std::string PlainText(int32_t value) { return std::to_string(value); }

std::string SignedText(int16_t value) {
  std::string digits = std::to_string(value);
  return value < 0 ? digits : " " + digits;
}

std::string GeneralText(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  // A stored "-0" is still shown as a plain zero.
  if (value == 0.0f) return "0";
  char buffer[32];
#if defined(__EMSCRIPTEN__)
  // libc++ 13 has no floating-point to_chars; its precision form is printf's %.7g, and the
  // WebAssembly build's printf always runs in the C locale.
  const int length = std::snprintf(buffer, sizeof buffer, "%.7g", double(value));
  if (length <= 0 || length >= int(sizeof buffer)) return {};
  std::string text(buffer, std::size_t(length));
#else
  auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
  if (error != std::errc{}) return {};
  std::string text(buffer, end);
#endif
  for (char& c : text) {
    if (c == 'e') c = 'E';
  }
  return text;
}

std::optional<int16_t> RoundHalfEvenToInt16(double value) {
  if (!(value >= INT16_MIN - 0.5 && value <= INT16_MAX + 0.5)) return std::nullopt;
  double whole = std::floor(value);
  double fraction = value - whole;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  if (whole < INT16_MIN || whole > INT16_MAX) return std::nullopt;
  return static_cast<int16_t>(whole);
}

}  // namespace purunimo
