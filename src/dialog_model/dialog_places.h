// SPDX-License-Identifier: MIT
// Where the dialog's controls go at the density the process sees, in the user interface's
// language. In Japanese: the design's twips at that density, as always. In English: the same
// rows and columns with every label as large as its text in the system's message font, the
// row captions ending where the design's do, each row as tall as its text, and the panel and
// the backdrop grown where the words need more room than the design's boxes give.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "dialog_model/dialog_layout.h"

namespace purunimo {

struct TextExtent {
  int32_t width = 0, height = 0;
};

// The extent of a label's text in the font that label is drawn in.
using MeasureText = std::function<TextExtent(const ControlEntry& label, std::string_view text)>;

struct DialogPlaces {
  // Each control in its parent's client area, in pixels; a label at the size of its text
  // (of the widest value a value label shows) or, in Japanese, at its design box.
  std::array<Rect, kControlCount> rects{};

  const Rect& operator[](ControlId id) const { return rects[static_cast<size_t>(id)]; }
  Rect& operator[](ControlId id) { return rects[static_cast<size_t>(id)]; }
};

// The room the panel's sunken border takes on each side, at a density.
int32_t PanelEdge(int dpi);

// In Japanese measure is not called.
DialogPlaces PlaceControls(Language language, int dpi, const MeasureText& measure);

}  // namespace purunimo
