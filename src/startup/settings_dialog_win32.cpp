// Placeholder for the configuration mode until the settings dialog exists.
#include "startup/settings_dialog_win32.h"

namespace purunimo {

void ShowSettingsDialogModal() {}

}  // namespace purunimo
