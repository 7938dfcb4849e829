// SPDX-License-Identifier: MIT
// The dialog's fonts asked of the system: in Japanese the design's face chosen among the
// installed fonts (which faces exist, EnumFontFamiliesEx, and which glyphs a font has,
// GetGlyphIndices, no font linking); in English the system's message font.
#pragma once

#include <windows.h>

#include <string>

namespace purunimo {

// The face for the Japanese dialog's labels and button captions (ChooseDialogFace over GDI).
std::string DialogFontFace();

// The system's message font at a density, as the system's own dialogs and message boxes
// show their text in a user interface of any language.
LOGFONTW MessageFont(int dpi);

}  // namespace purunimo
