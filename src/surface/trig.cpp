// SPDX-License-Identifier: MIT
// Deterministic sine and cosine: Cody-Waite reduction by pi/2 in four parts into a
// double-double remainder, then Taylor kernels on [-pi/4, pi/4]. Only IEEE basic
// operations are used, so the result depends on nothing but the argument.
#include "surface/trig.h"

#include <cmath>
#include <cstdint>

namespace purunimo {
namespace {

constexpr double TwoOverPi = 0x1.45f306dc9c883p-1;
// pi/2 = P1 + P2 + P3 + P4; P1 to P3 carry 31 bits each, so k * Pn is exact for |k| < 2^22.
constexpr double PiOver2Part1 = 0x1.921fb544p+0;
constexpr double PiOver2Part2 = 0x1.0b4611a4p-34;
constexpr double PiOver2Part3 = 0x1.13198a2cp-65;
constexpr double PiOver2Part4 = 0x1.01b839a25204ap-96;

struct Reduced {
  double hi;  // remainder in [-pi/4, pi/4] (a hair beyond at the edges), as hi + lo
  double lo;
  int quadrant;  // k mod 4
};

// a + b = s + e exactly.
inline void TwoSum(double a, double b, double& s, double& e) {
  s = a + b;
  const double bb = s - a;
  e = (a - (s - bb)) + (b - bb);
}

Reduced Reduce(double x) {
  if (std::fabs(x) <= 0x1.921fb54442d18p-1) return {x, 0.0, 0};
  const double k = std::nearbyint(x * TwoOverPi);
  const double t = x - k * PiOver2Part1;  // exact: k * P1 is exact and close to x
  double hi, lo, err;
  TwoSum(t, -(k * PiOver2Part2), hi, lo);
  TwoSum(hi, -(k * PiOver2Part3), hi, err);
  lo += err;
  lo -= k * PiOver2Part4;
  const double sum = hi + lo;
  const double tail = lo - (sum - hi);
  const int64_t kk = static_cast<int64_t>(std::fmod(k, 4.0));
  return {sum, tail, static_cast<int>(kk & 3)};
}

// sin(x + y) for |x + y| <= ~pi/4, y a tail much smaller than ulp(x).
double KernelSin(double x, double y) {
  constexpr double S1 = -1.0 / 6.0;
  constexpr double S2 = 1.0 / 120.0;
  constexpr double S3 = -1.0 / 5040.0;
  constexpr double S4 = 1.0 / 362880.0;
  constexpr double S5 = -1.0 / 39916800.0;
  constexpr double S6 = 1.0 / 6227020800.0;
  constexpr double S7 = -1.0 / 1307674368000.0;
  constexpr double S8 = 1.0 / 355687428096000.0;
  const double z = x * x;
  const double v = z * x;
  const double r = S2 + z * (S3 + z * (S4 + z * (S5 + z * (S6 + z * (S7 + z * S8)))));
  return x - ((z * (0.5 * y - v * r) - y) - v * S1);
}

// cos(x + y) likewise; the rounding error of 1 - x^2/2 is recovered exactly.
double KernelCos(double x, double y) {
  constexpr double C1 = 1.0 / 24.0;
  constexpr double C2 = -1.0 / 720.0;
  constexpr double C3 = 1.0 / 40320.0;
  constexpr double C4 = -1.0 / 3628800.0;
  constexpr double C5 = 1.0 / 479001600.0;
  constexpr double C6 = -1.0 / 87178291200.0;
  constexpr double C7 = 1.0 / 20922789888000.0;
  constexpr double C8 = -1.0 / 6402373705728000.0;
  const double z = x * x;
  const double r =
      z * (C1 + z * (C2 + z * (C3 + z * (C4 + z * (C5 + z * (C6 + z * (C7 + z * C8)))))));
  const double hz = 0.5 * z;
  const double w = 1.0 - hz;
  return w + (((1.0 - w) - hz) + (z * r - x * y));
}

}  // namespace

double Sine(double x) {
  if (!std::isfinite(x)) return x - x;
  const Reduced r = Reduce(x);
  switch (r.quadrant) {
    case 0:
      return KernelSin(r.hi, r.lo);
    case 1:
      return KernelCos(r.hi, r.lo);
    case 2:
      return -KernelSin(r.hi, r.lo);
    default:
      return -KernelCos(r.hi, r.lo);
  }
}

double Cosine(double x) {
  if (!std::isfinite(x)) return x - x;
  const Reduced r = Reduce(x);
  switch (r.quadrant) {
    case 0:
      return KernelCos(r.hi, r.lo);
    case 1:
      return -KernelSin(r.hi, r.lo);
    case 2:
      return -KernelCos(r.hi, r.lo);
    default:
      return KernelSin(r.hi, r.lo);
  }
}

}  // namespace purunimo
