// SPDX-License-Identifier: MIT
// The dialog's places in Japanese (the design's) and in English (fitted to the words).
#include "dialog_model/dialog_places.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "dialog_model/dialog_model.h"
#include "dialog_model/value_text.h"

namespace purunimo {
namespace {

using enum ControlId;
using Row = std::vector<ControlId>;

int32_t Right(const Rect& r) { return r.left + r.width; }
int32_t Bottom(const Rect& r) { return r.top + r.height; }

// What shares a line of the design, top to bottom: the panel's rows.
const std::vector<Row>& PanelRows() {
  static const std::vector<Row> rows = {
      {Lbl4, ImgColor0, LblColor0, ImgColor1, LblColor1, ImgColor2, LblColor2},
      {Lbl5, HSGridSize, LblGridSize},
      {ImgFrame, LblFrame},
      {Lbl2, Lbl3},
      {Lbl0, HSFast, LblFast},
      {Lbl6, Lbl11},
      {Lbl1, Lbl7, HSRadius0, LblRadius0},
      {Lbl8, HSRadius1, LblRadius1},
      {Lbl10, HSRadius2, LblRadius2},
  };
  return rows;
}

// The backdrop's rows below the panel.
const std::vector<Row>& RowsBelowThePanel() {
  static const std::vector<Row> rows = {{Lbl9}, {LblURL}, {CmdCan, CmdOK}};
  return rows;
}

// The words over the ends of a bar: the low one from the bar's left end, the high one up
// to its right end.
struct BarEnds {
  ControlId low, high, bar;
};
constexpr BarEnds kBarEnds[] = {{Lbl2, Lbl3, HSFast}, {Lbl6, Lbl11, HSRadius0}};

constexpr ControlId kToneLabels[kToneCount] = {LblColor0, LblColor1, LblColor2};

std::optional<Bar> BarOfValueLabel(ControlId id) {
  for (int i = 0; i < kBarCount; ++i) {
    if (BarLabelControl(static_cast<Bar>(i)) == id) return static_cast<Bar>(i);
  }
  return std::nullopt;
}

// Every label at the size of its English text, a value label at that of the widest value
// its bar gives; a right-aligned label keeps its right edge.
void FitLabels(DialogPlaces& places, const MeasureText& measure) {
  for (const ControlEntry& control : DialogControls()) {
    if (control.kind != ControlKind::Label) continue;
    TextExtent extent = measure(control, TextIn(control, Language::kEnglish));
    if (const std::optional<Bar> bar = BarOfValueLabel(control.id)) {
      const TextExtent widest = measure(control, PlainText(Control(BarControl(*bar)).maximum));
      extent.width = std::max(extent.width, widest.width);
      extent.height = std::max(extent.height, widest.height);
    }
    Rect& r = places[control.id];
    if (control.align == TextAlign::Right) r.left = Right(r) - extent.width;
    r.width = extent.width;
    r.height = extent.height;
  }
}

// Every bar as long as the words over the ends of any bar need, with a gap between them;
// the values after the bars move along.
void LengthenBars(DialogPlaces& places, int dpi) {
  const int32_t gap = TwipsToPixelsAtDpi(150, dpi);
  const int32_t designed = places[HSGridSize].width;
  int32_t longest = designed;
  for (const BarEnds& ends : kBarEnds) {
    longest = std::max(longest, places[ends.low].width + gap + places[ends.high].width);
  }
  for (int i = 0; i < kBarCount; ++i) {
    places[BarControl(static_cast<Bar>(i))].width += longest - designed;
    places[BarLabelControl(static_cast<Bar>(i))].left += longest - designed;
  }
}

// The tone marks each keep their distance to their label; a label longer than the design's
// box moves the marks after it along.
void FlowToneRow(DialogPlaces& places, int dpi) {
  const int32_t gap = TwipsToPixelsAtDpi(150, dpi);
  int32_t next = places[ImgColor0].left;
  for (int i = 0; i < kToneCount; ++i) {
    Rect& mark = places[ToneMarkControl(i)];
    Rect& label = places[kToneLabels[i]];
    const int32_t toLabel = label.left - mark.left;
    mark.left = std::max(mark.left, next);
    label.left = mark.left + toLabel;
    next = Right(label) + gap;
  }
}

int32_t RowBottom(const DialogPlaces& places, const Row& row) {
  int32_t bottom = INT32_MIN;
  for (ControlId id : row) bottom = std::max(bottom, Bottom(places[id]));
  return bottom;
}

// Rows from the design's tops down, each as tall as its tallest member with every member
// centred in it where the design has it, or lower to keep gap below what lies above it.
// The bottom of the last row.
int32_t StackRows(DialogPlaces& places, const DialogPlaces& design, const std::vector<Row>& rows,
                  int32_t above, int32_t gap) {
  for (const Row& row : rows) {
    int32_t top = INT32_MAX, tallest = 0;
    for (ControlId id : row) {
      top = std::min(top, design[id].top);
      tallest = std::max(tallest, places[id].height);
    }
    const int32_t bottom = RowBottom(design, row);
    const int32_t height = std::max(bottom - top, tallest);
    const int32_t rowTop = std::max(top - (height - (bottom - top)) / 2, above + gap);
    for (ControlId id : row) places[id].top = rowTop + (height - places[id].height) / 2;
    above = rowTop + height;
  }
  return above;
}

// Moves the panel's contents right until the leftmost has margin to the panel's edge, and
// widens the panel, and the backdrop with it, until the rightmost has the same; the buttons
// stay at the panel's right end.
void WidenForTheWords(DialogPlaces& places, int dpi) {
  const int32_t margin = TwipsToPixelsAtDpi(60, dpi);
  int32_t leftmost = INT32_MAX, rightmost = INT32_MIN;
  for (const ControlEntry& control : DialogControls()) {
    if (control.parent != PicB) continue;
    leftmost = std::min(leftmost, places[control.id].left);
    rightmost = std::max(rightmost, Right(places[control.id]));
  }
  const int32_t shift = std::max(0, margin - leftmost);
  const int32_t inner = places[PicB].width - 2 * PanelEdge(dpi);
  const int32_t grow = std::max(0, rightmost + shift + margin - inner);
  for (const ControlEntry& control : DialogControls()) {
    if (control.parent == PicB) places[control.id].left += shift;
  }
  places[PicB].width += grow;
  places[PicC].width += grow;
  places[CmdOK].left += grow;
  places[CmdCan].left += grow;
  // The credit line and the link keep the design's margin on their right as on their left.
  for (ControlId line : {Lbl9, LblURL}) {
    places[PicC].width = std::max(places[PicC].width, Right(places[line]) + places[line].left);
  }
}

void FitToEnglish(DialogPlaces& places, int dpi, const MeasureText& measure) {
  const DialogPlaces design = places;
  FitLabels(places, measure);
  LengthenBars(places, dpi);
  for (const BarEnds& ends : kBarEnds) {
    places[ends.low].left = places[ends.bar].left;
    places[ends.high].left = Right(places[ends.bar]) - places[ends.high].width;
  }
  FlowToneRow(places, dpi);
  WidenForTheWords(places, dpi);

  // Both grow by as much as their last row moved down.
  const int32_t gap = TwipsToPixelsAtDpi(30, dpi);
  const int32_t bottom = StackRows(places, design, PanelRows(), 0, gap);
  places[PicB].height += std::max(0, bottom - RowBottom(design, PanelRows().back()));
  const int32_t below = StackRows(places, design, RowsBelowThePanel(), Bottom(places[PicB]), gap);
  places[PicC].height += std::max(0, below - RowBottom(design, RowsBelowThePanel().back()));
}

}  // namespace

int32_t PanelEdge(int dpi) { return TwipsToPixelsAtDpi(30, dpi); }

DialogPlaces PlaceControls(Language language, int dpi, const MeasureText& measure) {
  DialogPlaces places;
  for (const ControlEntry& control : DialogControls()) {
    places[control.id] = PixelsAtDpi(control, dpi);
  }
  if (language == Language::kEnglish) FitToEnglish(places, dpi, measure);
  return places;
}

}  // namespace purunimo
