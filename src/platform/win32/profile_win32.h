// SPDX-License-Identifier: MIT
// The Windows side of the settings store: the platform's profile-string service
// where the system speaks Shift-JIS, our own INI code on the UTF-16 path elsewhere.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "settings/profile_backend.h"

namespace purunimo {

// The running executable's folder, where its settings file lives; empty (the current folder)
// when the system cannot say.
std::filesystem::path ExecutableFolder();

// Uses GetPrivateProfileStringA/WritePrivateProfileStringA when ProfileServicePath gives a
// path and the file is Shift-JIS (and, for a write, one whose bytes the service keeps),
// and IniFileBackend on the wide path otherwise. It keeps nothing between calls.
ProfileBackend& Win32ProfileBackend();

// The path in code page 932 when that is the system's ANSI code page and the path
// converts to it and back unchanged; nullopt otherwise.
std::optional<std::string> ProfileServicePath(const std::filesystem::path& file);

// True when text converts from code page 932 to UTF-16 and back to the same bytes. The
// platform's service passes every string through UTF-16, so other bytes (an unassigned
// pair, a second spelling of a character) would come back as something else.
bool PassesThroughCodePage932(std::string_view text);

// The file a symbolic link leads to, as the system resolves it; file itself when it is no
// link (or names nothing). Wine shows a Unix link as a plain file, so this asks the handle.
std::filesystem::path Win32LinkTarget(const std::filesystem::path& file);

// RemoveStaleIniTemporary with the Windows calls for links and renames.
void RemoveStaleSettingsTemporary(const std::filesystem::path& file);

}  // namespace purunimo
