// The project's own texts on the settings dialog: the credit line and the home-page
// address that the link label shows and opens. Change them here and nowhere else.
#pragma once

#include <string_view>

namespace purunimo {

inline constexpr std::string_view kVersionText = "Ver.1.0.0";
inline constexpr std::string_view kCreditLine = "Design: Purunimo team  Ver.1.0.0";
inline constexpr std::string_view kHomePageAddress = "https://purunimo.example.org/";

}  // namespace purunimo
