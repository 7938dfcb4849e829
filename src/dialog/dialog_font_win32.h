// SPDX-License-Identifier: MIT
// The dialog's face chosen among the installed fonts, asked of GDI: which faces exist
// (EnumFontFamiliesEx) and which glyphs a font has (GetGlyphIndices, no font linking).
#pragma once

#include <string>

namespace purunimo {

// The face for the dialog's labels and button captions (ChooseDialogFace over GDI).
std::string DialogFontFace();

}  // namespace purunimo
