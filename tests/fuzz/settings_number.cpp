// SPDX-License-Identifier: MIT
// Fuzz target: the settings number parser against a plain reference, a regular
// expression for the grammar and the C library's strtod for the value, and the two
// stored forms (16-bit whole numbers, single-precision sizes) against plain arithmetic.
#include "settings/settings_number.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>

#include "fuzz_support.h"

namespace {

std::optional<double> Reference(const std::string& text, bool& underflow) {
  static const std::regex grammar(
      "[ \\t]*[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?[ \\t]*");
  underflow = false;
  if (!std::regex_match(text, grammar)) return std::nullopt;
  errno = 0;
  const double value = std::strtod(text.c_str(), nullptr);
  if (errno == ERANGE) {
    if (std::isinf(value)) return std::nullopt;
    underflow = true;
  }
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace purunimo;
  static const bool cLocale = std::setlocale(LC_NUMERIC, "C") != nullptr;
  fuzz::Require(cLocale, "the C locale");
  const std::string text(reinterpret_cast<const char*>(data), size);
  // strtod stops at a NUL; the parser takes it as a character, which no number holds.
  if (text.find('\0') != std::string::npos) {
    fuzz::Require(!ParseSettingNumber(text), "a NUL makes no number");
    return 0;
  }
  bool underflow = false;
  const std::optional<double> want = Reference(text, underflow);
  const std::optional<double> got = ParseSettingNumber(text);
  fuzz::Require(got.has_value() == want.has_value(), "a number exactly where the grammar says");
  if (!want) {
    fuzz::Require(!ParseSettingInt16(text) && !ParseSettingFloat(text), "no number, no field");
    return 0;
  }
  // Below the smallest double the parser may give zero where strtod gives a subnormal.
  fuzz::Require(*got == *want || (underflow && *got == 0.0), "the value strtod gives");

  const double whole = std::floor(*got);
  const std::optional<int16_t> asInt = ParseSettingInt16(text);
  if (whole >= -32768.0 && whole <= 32767.0) {
    fuzz::Require(asInt == static_cast<int16_t>(whole), "the largest whole number not above");
  } else {
    fuzz::Require(!asInt, "whole numbers outside int16_t fail");
  }
  const float single = static_cast<float>(*got);
  const std::optional<float> asFloat = ParseSettingFloat(text);
  if (std::isinf(single)) {
    fuzz::Require(!asFloat, "sizes beyond a float fail");
  } else {
    fuzz::Require(asFloat == single, "the size rounded to single precision");
  }
  return 0;
}
