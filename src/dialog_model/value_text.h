// SPDX-License-Identifier: MIT
// Number-to-text forms the settings dialog shows and writes, and the rounding it
// applies when a stored lump size is put into a whole-number scroll bar.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace purunimo {

// The caption form: plain decimal digits, a minus sign only when negative ("31", "-5").
std::string PlainText(int32_t value);

// The settings-file form: the first character is the sign, a blank for zero and
// positive values (" 31", " 0", "-5").
std::string SignedText(int16_t value);

// The general form of a single-precision value: up to seven significant digits,
// no trailing zeros, no leading blank ("30.5", "45", "1.234568E+07").
std::string GeneralText(float value);

// Nearest whole number with ties to the even one, independent of the FPU's current
// rounding mode; empty when the result does not fit a 16-bit integer (or is NaN).
std::optional<int16_t> RoundHalfEvenToInt16(double value);

}  // namespace purunimo
