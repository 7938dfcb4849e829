// SPDX-License-Identifier: MIT
// Small helpers for the lattice's rows of side bits (bit k for point or cell k).
#pragma once

#include <cstdint>

namespace purunimo {

// Bits 0 to count - 1.
inline uint64_t LowBits(int32_t count) {
  return count >= 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1;
}

}  // namespace purunimo
