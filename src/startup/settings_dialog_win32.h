// SPDX-License-Identifier: MIT
// Opens the settings dialog for the configuration mode.
#pragma once

namespace purunimo {

// Shows the settings dialog modally, without an owner of the caller's, with the
// program's settings and pictures, and returns when it has closed (OK, Cancel or the
// close box). The caller ends the process.
void ShowSettingsDialogModal();

}  // namespace purunimo
