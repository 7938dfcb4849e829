// SPDX-License-Identifier: MIT
// The project's own texts on the settings dialog: the credit line and the home-page
// address that the link label shows and opens. Change them here and nowhere else (the
// version comes from the project's version number).
#pragma once

#include <string_view>

#include "common/version.h"

namespace purunimo {

inline constexpr std::string_view kVersionText = "Ver." PURUNIMO_VERSION_TEXT;
inline constexpr std::string_view kCreditLine = "Design: Purunimo team  Ver." PURUNIMO_VERSION_TEXT;
inline constexpr std::string_view kHomePageAddress = "https://purunimo.example.org/";

}  // namespace purunimo
