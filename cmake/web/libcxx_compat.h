// SPDX-License-Identifier: MIT
// Included first in every C++ file of the WebAssembly build: std::bit_cast for emscripten's
// libc++ 13, which lacks it, so that the sources keep the standard spelling.
#pragma once

#include <bit>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
