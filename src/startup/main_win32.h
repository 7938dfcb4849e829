// SPDX-License-Identifier: MIT
// Start-up of the screen saver process: the single-instance test, the mode decision and
// the one window each mode opens.
#pragma once

#include <string_view>

namespace purunimo {

class SystemCalls;

// Runs the program for this command line (program path included) until its window is
// gone; returns the exit code. Every end of the process goes through system.EndProcess.
int Main(std::wstring_view commandLine, SystemCalls& system);

// True when a saver window or a settings dialog of this program is open.
bool AnotherInstanceRuns();

// The named mutex a saver or a settings dialog holds while its process lives (in the
// session's own namespace); a start that finds it ends as one beside an open window does.
inline constexpr wchar_t kInstanceMutexName[] = L"Purunimo_Instance";

}  // namespace purunimo
