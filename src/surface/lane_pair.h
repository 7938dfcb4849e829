// SPDX-License-Identifier: MIT
// Two values at once in one SSE2 register, for the field pass and the crossings. Each lane
// does exactly the scalar operations (IEEE, no contraction), so pairing changes no bit.
#pragma once

namespace purunimo {

using Double2 = double __attribute__((vector_size(16)));
using Float2 = float __attribute__((vector_size(8)));

inline Float2 ToFloat(Double2 d) { return __builtin_convertvector(d, Float2); }
inline Double2 ToDouble(Float2 f) { return __builtin_convertvector(f, Double2); }

}  // namespace purunimo
