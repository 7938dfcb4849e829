// SPDX-License-Identifier: MIT
// Turning the settings file's value texts into numbers.
//
// A number is: blanks, an optional sign, digits with an optional fraction ("12",
// "12.", "12.5", ".5"), an optional exponent ("e5", "E-3"), blanks. Blanks are space
// and tab. Nothing else counts: no "inf" or "nan", no hex, no thousands separators, no
// decimal comma, no blank between the sign and the digits. The decimal point is '.'
// whatever the locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace purunimo {

// The value of text as a double, or nullopt when it is no number or overflows.
std::optional<double> ParseSettingNumber(std::string_view text);

// The largest whole number not above text's value, or nullopt when that lies outside
// -32768 to 32767 or text is no number.
std::optional<int16_t> ParseSettingInt16(std::string_view text);

// text's value rounded to single precision, or nullopt when it is no number or too
// large for a float.
std::optional<float> ParseSettingFloat(std::string_view text);

}  // namespace purunimo
