// SPDX-License-Identifier: MIT
// The per-user settings file's place, by the XDG base directory rules.
#include "settings/user_settings_file.h"

#include <cstdlib>

#include "settings/settings.h"

namespace purunimo {

// Chooses the folder from the two strings it is given; the environment is read only in the wrapper
// below, which passes its values in here.
std::optional<std::filesystem::path> UserSettingsFile(std::string_view xdgConfigHome,
                                                      std::string_view home) {
  std::filesystem::path config;
  if (xdgConfigHome.starts_with('/')) {
    config = std::filesystem::path(xdgConfigHome);
  } else if (home.starts_with('/')) {
    config = std::filesystem::path(home) / ".config";
  } else {
    return std::nullopt;
  }
  return SettingsFile(config / "purunimo");
}

std::optional<std::filesystem::path> UserSettingsFileFromEnvironment() {
  const char* xdgConfigHome = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  // getenv gives null for an unset variable, and a string_view must not be built from null; the
  // empty string instead fails the leading-slash test, just as a relative path does.
  return UserSettingsFile(xdgConfigHome ? xdgConfigHome : "", home ? home : "");
}

}  // namespace purunimo
