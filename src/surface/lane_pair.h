// SPDX-License-Identifier: MIT
// Two values at once in one SSE2 register, for the field pass and the crossings. Each lane
// does exactly the scalar operations (IEEE, no contraction), so pairing changes no bit.
#pragma once

namespace purunimo {

using Double2 = double __attribute__((vector_size(16)));
using Float2 = float __attribute__((vector_size(8)));

// A vector passed by value has a calling convention of its own on 32-bit x86 without SSE,
// which GCC notes (-Wpsabi) at every function that takes or returns one and at every call.
// The note matters only for a call between files built with different flags; these
// functions, like every vector function of the files that include them, have internal
// linkage, so each file calls only its own copy. Such a function in an interface between
// files would be a real fault: keep vectors out of headers' declarations.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
static inline Float2 ToFloat(Double2 d) { return __builtin_convertvector(d, Float2); }
static inline Double2 ToDouble(Float2 f) { return __builtin_convertvector(f, Double2); }
#pragma GCC diagnostic pop

}  // namespace purunimo
