// SPDX-License-Identifier: MIT
// Hexadecimal floating-point text in the form glibc's printf "%a" gives a double,
// written out so that every build prints the same call streams whatever its C library.
#pragma once

#include <string>

namespace purunimo {

// For example 0x1.99999ap-4, 0x1p+0, 0x0p+0, -0x0p+0, inf, -inf, nan, -nan.
std::string FormatHexFloat(double value);

}  // namespace purunimo
