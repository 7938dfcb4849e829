// SPDX-License-Identifier: MIT
// Text at the platform edge: the program's strings are UTF-8, window texts are UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace purunimo {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

// Writes a line to the debugger output: failures that matter only to someone debugging.
void DebugNote(std::string_view utf8);

}  // namespace purunimo
