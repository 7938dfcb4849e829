// SPDX-License-Identifier: MIT
// The text of the box that tells the user the settings could not be saved, and why; in
// Japanese for a Japanese user interface, in English for every other, whose message font
// may have no Japanese glyphs at all.
#pragma once

#include <string>

#include "settings/settings.h"

namespace purunimo {

// Two lines in UTF-8: that the settings were not saved, and the cause (none for kOther);
// the caller adds the file's path.
std::string SaveFailureText(SaveFailure cause, bool japanese);

}  // namespace purunimo
