// SPDX-License-Identifier: MIT
// glibc-style "%a": shortest hexadecimal mantissa without trailing zeros, binary
// exponent with an explicit sign; subnormals as 0x0.<digits>p-1022.
#include "surface/hex_float.h"

#include <bit>
#include <cstdint>

namespace purunimo {

// Takes the double's bits apart into sign, exponent and mantissa and spells each out with integer
// steps, so nothing is rounded.
std::string FormatHexFloat(double value) {
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const int biasedExponent = static_cast<int>((bits >> 52) & 0x7ff);
  uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);

  std::string text = negative ? "-" : "";
  // The sign is kept for NaN too; neither form has an exponent to print.
  if (biasedExponent == 0x7ff) return text + (mantissa == 0 ? "inf" : "nan");

  int exponent = 0;
  char lead = '1';
  if (biasedExponent == 0) {
    lead = '0';
    // Zero shares exponent field 0 with the subnormals but prints p+0.
    exponent = mantissa == 0 ? 0 : -1022;
  } else {
    exponent = biasedExponent - 1023;
  }
  text += "0x";
  text += lead;

  static constexpr char Digits[] = "0123456789abcdef";
  // With a zero mantissa the loop below would never end.
  if (mantissa != 0) {
    int count = 13;
    while ((mantissa & 0xf) == 0) {
      mantissa >>= 4;
      --count;
    }
    text += '.';
    // Starting from count keeps leading zeros: 1.03125 leaves mantissa 0x8 and count 2, which
    // prints 08.
    for (int d = count - 1; d >= 0; --d) text += Digits[(mantissa >> (4 * d)) & 0xf];
  }
  text += 'p';
  text += exponent < 0 ? '-' : '+';
  text += std::to_string(exponent < 0 ? -exponent : exponent);
  return text;
}

}  // namespace purunimo
