// SPDX-License-Identifier: MIT
// The core's own sine, cosine and "%a" text, which keep every build's output equal
// whatever its C library: checked here against glibc.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>

#include "surface/hex_float.h"
#include "surface/trig.h"

namespace purunimo {
namespace {

// Distance in units in the last place between two finite doubles.
int64_t UlpDistance(double a, double b) {
  // Maps the bits to integers that rise with the value. Negative doubles have the sign bit set and
  // grow in magnitude as their bits count up, so they are mirrored below zero: -0.0 becomes 0, the
  // same as +0.0, and the smallest negative subnormal becomes -1.
  auto key = [](double d) {
    const int64_t i = std::bit_cast<int64_t>(d);
    return i < 0 ? std::numeric_limits<int64_t>::min() - i : i;
  };
  // Sines and cosines stay within [-1, 1], so this difference fits in 64 bits; two huge values of
  // opposite sign could overflow it.
  const int64_t d = key(a) - key(b);
  return d < 0 ? -d : d;
}

// ASSERT returns from this helper only, so a calling loop carries on after a failure.
void ExpectWithinOneUlp(double x) {
  ASSERT_LE(UlpDistance(Sine(x), std::sin(x)), 1) << "sin " << x;
  ASSERT_LE(UlpDistance(Cosine(x), std::cos(x)), 1) << "cos " << x;
}

TEST(TrigTest, WithinOneUlpOnADenseSample) {
  for (int i = -400000; i <= 400000; ++i) ExpectWithinOneUlp(i * 1e-4);         // [-40, 40]
  // The division is between integers, so the exponent steps down from 0 to -99, each power
  // repeated.
  for (int i = 1; i < 2000; ++i) ExpectWithinOneUlp(std::ldexp(1.0, -i / 20));  // tiny to 1
  // Near multiples of pi/2, where the reduction cancels most.
  for (int k = -200; k <= 200; ++k) {
    // Near these points one of the two results is close to zero, where a unit in the last place is
    // tiny and a small absolute error shows.
    const double m = k * 1.5707963267948966;
    for (double x : {std::nextafter(m, -1e9), m, std::nextafter(m, 1e9)}) ExpectWithinOneUlp(x);
  }
}

TEST(TrigTest, WithinOneUlpAtTheLumpPathsArguments) {
  std::mt19937 random(12345);
  std::uniform_int_distribution<int32_t> anyTime(std::numeric_limits<int32_t>::min(),
                                                 std::numeric_limits<int32_t>::max());
  for (int n = 0; n < 300000; ++n) {
    const double t = anyTime(random);
    // These are the divisors of the lump paths: t = 600 gives 1.5, 1.2 and 1.0.
    for (double d : {400.0, 500.0, 600.0}) ExpectWithinOneUlp(t / d);
  }
  for (double t : {2147483647.0, -2147483648.0, 2147483600.0, 1e9, 123456789.0}) {
    for (double d : {400.0, 500.0, 600.0}) ExpectWithinOneUlp(t / d);
  }
  EXPECT_EQ(Sine(0.0), 0.0);
  // -0.0 == 0.0 holds, so only the sign bit can tell them apart.
  EXPECT_TRUE(std::signbit(Sine(-0.0)));
  EXPECT_EQ(Cosine(0.0), 1.0);
  EXPECT_TRUE(std::isnan(Sine(INFINITY)));
  EXPECT_TRUE(std::isnan(Cosine(NAN)));
}

std::string Glibc(double d) {
  char buffer[64];
  // The longest finite text, such as -0x1.fffffffffffffp+1023, is 24 characters, well within the
  // buffer.
  std::snprintf(buffer, sizeof buffer, "%a", d);
  return buffer;
}

TEST(HexFloatTest, NamedValues) {
  // Floats widen to double first, so the smallest float subnormal prints as a normal 0x1p-149,
  // while the smallest double subnormal keeps a leading 0 and exponent -1022.
  const std::pair<double, const char*> cases[] = {
      {0.1f, "0x1.99999ap-4"},
      {0.0, "0x0p+0"},
      {-0.0, "-0x0p+0"},
      {1.0, "0x1p+0"},
      {-2.5f, "-0x1.4p+1"},
      {INFINITY, "inf"},
      {-INFINITY, "-inf"},
      {NAN, "nan"},
      {-std::numeric_limits<double>::quiet_NaN(), "-nan"},
      {std::numeric_limits<float>::denorm_min(), "0x1p-149"},
      {std::numeric_limits<double>::denorm_min(), "0x0.0000000000001p-1022"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(FormatHexFloat(value), text);
}

TEST(HexFloatTest, EqualsGlibcForFloatsOfEveryKind) {
  std::mt19937 random(7);
  std::uniform_int_distribution<uint32_t> anyBits;
  for (int n = 0; n < 200000; ++n) {
    const float f = std::bit_cast<float>(anyBits(random));
    if (std::isnan(f)) continue;  // glibc's NaN text is covered above
    ASSERT_EQ(FormatHexFloat(f), Glibc(f)) << std::bit_cast<uint32_t>(f);
  }
  // Values no float holds exactly, or at all, including a double subnormal.
  for (double d : {1e-310, 123.456, -1e300, std::numeric_limits<double>::max()}) {
    EXPECT_EQ(FormatHexFloat(d), Glibc(d));
  }
}

}  // namespace
}  // namespace purunimo
