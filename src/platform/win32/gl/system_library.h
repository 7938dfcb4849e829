// SPDX-License-Identifier: MIT
// Libraries that are not among the system's known ones, loaded from the system folder only:
// the program may sit in a downloads folder beside a file of the same name.
#pragma once

#include <windows.h>

namespace purunimo {

// The named library from the system folder, or nullptr when it is not there.
HMODULE LoadSystemLibrary(const wchar_t* name);

// A function of a loaded library (nullptr for a null module or a missing name), as type F.
template <class F>
F LibraryFunction(HMODULE module, const char* name) {
  if (!module) return nullptr;
  // Through the generic function type, which converts to any other without a warning.
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace purunimo
