// Opens the settings dialog for the configuration mode.
#pragma once

namespace purunimo {

// Shows the settings dialog modally, without an owner, and returns when it closes.
// For now there is no dialog yet: it returns at once, so "/c" ends straight away.
void ShowSettingsDialogModal();

}  // namespace purunimo
