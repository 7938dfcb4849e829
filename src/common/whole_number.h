// SPDX-License-Identifier: MIT
// Whole numbers on command lines: the whole text, decimal, within a range.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace purunimo {

// An optional sign and digits only, nothing around them; nothing when outside [low, high].
std::optional<int64_t> ParseWholeNumber(std::string_view text, int64_t low, int64_t high);

}  // namespace purunimo
