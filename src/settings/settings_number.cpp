// SPDX-License-Identifier: MIT
// The number grammar of the settings file, checked by hand and then converted with
// std::from_chars, which ignores the locale.
#include "settings/settings_number.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace purunimo {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipDigits(std::string_view s, std::size_t pos) {
  while (pos < s.size() && IsDigit(s[pos])) ++pos;
  return pos;
}

// True when s (already trimmed, sign removed) is digits, fraction and exponent.
bool IsUnsignedNumber(std::string_view s) {
  std::size_t pos = SkipDigits(s, 0);
  bool digits = pos > 0;
  if (pos < s.size() && s[pos] == '.') {
    const std::size_t after = SkipDigits(s, pos + 1);
    digits = digits || after > pos + 1;
    pos = after;
  }
  if (!digits) return false;
  if (pos < s.size() && (s[pos] == 'e' || s[pos] == 'E')) {
    ++pos;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) ++pos;
    const std::size_t after = SkipDigits(s, pos);
    if (after == pos) return false;
    pos = after;
  }
  return pos == s.size();
}

// For a valid unsigned number that from_chars found out of range: true when it is
// too large (rather than too small). Looks at the decimal exponent of its first
// non-zero digit.
bool IsOverflow(std::string_view s) {
  long long leading = 0;  // decimal exponent of the first non-zero digit
  bool found = false;
  std::size_t pos = 0;
  long long intDigits = 0;
  for (; pos < s.size() && IsDigit(s[pos]); ++pos) {
    if (found || s[pos] != '0') {
      found = true;
      ++intDigits;
    }
  }
  leading = intDigits - 1;
  if (!found && pos < s.size() && s[pos] == '.') {
    for (++pos; pos < s.size() && s[pos] == '0'; ++pos) --leading;
  }
  const std::size_t e = s.find_first_of("eE");
  long long exponent = 0;
  if (e != std::string_view::npos) {
    std::size_t i = e + 1;
    const bool negative = i < s.size() && s[i] == '-';
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    for (; i < s.size() && exponent < 1000000; ++i) exponent = exponent * 10 + (s[i] - '0');
    if (negative) exponent = -exponent;
  }
  return leading + exponent >= 0;
}

// std::from_chars for a text the grammar above has accepted. libc++ 13 (the WebAssembly
// build's) has no floating-point from_chars; strtod, correctly rounded and in the C locale
// there, reports the same two range errors (a result that underflows to zero or overflows
// to infinity) through ERANGE.
std::from_chars_result FromChars(std::string_view text, double& value) {
#if defined(__EMSCRIPTEN__)
  const std::string copy(text);
  errno = 0;
  char* end = nullptr;
  const double parsed = std::strtod(copy.c_str(), &end);
  const char* last = text.data() + (end - copy.c_str());
  if (errno == ERANGE && (parsed == 0.0 || std::isinf(parsed))) {
    return {last, std::errc::result_out_of_range};
  }
  value = parsed;
  return {last, std::errc()};
#else
  return std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
#endif
}

}  // namespace

std::optional<double> ParseSettingNumber(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (!IsUnsignedNumber(text)) return std::nullopt;
  double value = 0.0;
  const auto [end, ec] = FromChars(text, value);
  if (ec == std::errc::result_out_of_range) {
    // Too small to represent is zero; too large is no number we can store.
    if (IsOverflow(text)) return std::nullopt;
    value = 0.0;
  } else if (ec != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

std::optional<int16_t> ParseSettingInt16(std::string_view text) {
  std::optional<double> value = ParseSettingNumber(text);
  if (!value) return std::nullopt;
  const double whole = std::floor(*value);
  if (!(whole >= -32768.0 && whole <= 32767.0)) return std::nullopt;
  return static_cast<int16_t>(whole);
}

std::optional<float> ParseSettingFloat(std::string_view text) {
  std::optional<double> value = ParseSettingNumber(text);
  if (!value) return std::nullopt;
  // From FLT_MAX plus half its last place on, the value would round to infinity.
  static const double kFloatLimit = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
  if (!(std::abs(*value) < kFloatLimit)) return std::nullopt;
  return static_cast<float>(*value);
}

}  // namespace purunimo
