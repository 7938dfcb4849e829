// SPDX-License-Identifier: MIT
// Sine and cosine in double precision, written out so that every build (glibc,
// MinGW's CRT on either bitness) gets the same bits for the lumps' paths.
#pragma once

namespace purunimo {

// Accurate to about one ulp for |x| up to about 6.5e6 (2^22 quarter turns), which
// covers T / 400 for every 32-bit T; beyond that still deterministic, less accurate.
double Sine(double x);
double Cosine(double x);

}  // namespace purunimo
