// SPDX-License-Identifier: MIT
// Where the Linux front ends find the user's own settings file: the XDG base directories'
// config place, holding the same ぷるにも.ini (and bytes) as the Windows saver's folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace purunimo {

// xdgConfigHome/purunimo/ぷるにも.ini; home/.config/purunimo/ぷるにも.ini when
// $XDG_CONFIG_HOME is unset, empty or relative (which the XDG rules say to ignore); nothing
// when home is no absolute path either.
std::optional<std::filesystem::path> UserSettingsFile(std::string_view xdgConfigHome,
                                                      std::string_view home);

// The same from $XDG_CONFIG_HOME and $HOME.
std::optional<std::filesystem::path> UserSettingsFileFromEnvironment();

}  // namespace purunimo
