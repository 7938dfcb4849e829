// SPDX-License-Identifier: MIT
// Reads the screen saver's command line: which of its windows to open, and for the
// preview, which window of the display settings to live in.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "start_mode/dpi_awareness.h"

namespace purunimo {

enum class StartMode {
  kSaver,      // full-screen saver (empty argument string or a mode character "S")
  kConfigure,  // settings dialog
  kPreview,    // picture inside the display settings' preview box
  kRefuse,     // anything else: end at once, show nothing
};

struct StartDecision {
  StartMode mode = StartMode::kRefuse;
  bool readSettings = false;   // every mode but the preview reads the settings file
  bool announceSaver = false;  // mode "S" hides the cursor and announces a running saver
  uint32_t previewHandle = 0;  // the preview box, as the 32 bits of its window handle; 0: none
};

// How the process asks the system to treat its pixels, chosen per mode before any window.
DpiAwareness WantedDpiAwareness(StartMode mode);

// The command line without the program's own path (quoted or not) and the blanks after it.
std::wstring_view ArgumentString(std::wstring_view commandLine);

// Second character of the upper-cased argument string; 0 when it is shorter than that.
wchar_t ModeCharacter(std::wstring_view arguments);

// The number from the fourth character on: leading blanks skipped, an optional sign, digits
// and an optional fraction, rounded to a whole number (ties to even). No number, or one that
// does not fit in 32 bits (signed or unsigned), gives nothing.
std::optional<uint32_t> ParsePreviewHandle(std::wstring_view arguments);

StartDecision DecideStart(std::wstring_view arguments);

}  // namespace purunimo
