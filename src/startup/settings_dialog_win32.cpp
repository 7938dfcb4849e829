// SPDX-License-Identifier: MIT
// The configuration mode's modal show of the settings dialog.
#include "startup/settings_dialog_win32.h"

#include "dialog/dialog_platform_win32.h"
#include "dialog/dialog_window_win32.h"
#include "settings/settings.h"

namespace purunimo {

void ShowSettingsDialogModal(const std::filesystem::path& file, ProfileBackend& store) {
  SettingsDialog dialog(TheSettings(), file, store,
                        DialogPictures::FromResources(GetModuleHandleW(nullptr)),
                        UserInterfaceLanguage());
  if (dialog.Open()) dialog.RunModal();
}

}  // namespace purunimo
