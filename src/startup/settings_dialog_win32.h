// SPDX-License-Identifier: MIT
// Opens the settings dialog for the configuration mode.
#pragma once

#include <filesystem>

namespace purunimo {

class ProfileBackend;

// Shows the settings dialog modally, without an owner of the caller's, with the
// program's settings and pictures, and returns when it has closed (OK, Cancel or the
// close box); OK saves into file through store. The caller ends the process.
void ShowSettingsDialogModal(const std::filesystem::path& file, ProfileBackend& store);

}  // namespace purunimo
