// SPDX-License-Identifier: MIT
// The settings dialog's editing state and its event handling.
#include "dialog_model/dialog_model.h"

#include <cassert>

#include "dialog_model/value_text.h"
#include "settings/settings_keys.h"

namespace purunimo {
namespace {

using enum ControlId;

// Indexed by the number of the Bar, so the order must follow that enum. kBarLabels must keep the
// same order, or a bar's value would appear beside another bar.
constexpr std::array<ControlId, kBarCount> kBarControls = {HSGridSize, HSFast, HSRadius0, HSRadius1,
                                                           HSRadius2};
constexpr std::array<ControlId, kBarCount> kBarLabels = {LblGridSize, LblFast, LblRadius0,
                                                         LblRadius1, LblRadius2};
// The position here is the tone index that a click stores in ColorTone; kToneLabels must match it
// entry for entry.
constexpr std::array<ControlId, kToneCount> kToneMarks = {ImgColor0, ImgColor1, ImgColor2};
constexpr std::array<ControlId, kToneCount> kToneLabels = {LblColor0, LblColor1, LblColor2};

constexpr Bar kRadiusBars[3] = {Bar::Radius0, Bar::Radius1, Bar::Radius2};

}  // namespace

ControlId BarControl(Bar bar) { return kBarControls[static_cast<size_t>(bar)]; }
ControlId BarLabelControl(Bar bar) { return kBarLabels[static_cast<size_t>(bar)]; }
ControlId ToneMarkControl(int index) {
  assert(index >= 0 && index < kToneCount && "tone marks are 0 to 2");
  return kToneMarks[static_cast<size_t>(index)];
}

std::optional<Bar> BarOf(ControlId id) {
  for (int i = 0; i < kBarCount; ++i) {
    if (kBarControls[i] == id) return static_cast<Bar>(i);
  }
  return std::nullopt;
}

// Keeps a reference to settings and writes through it later, so settings must outlive the model.
DialogModel::DialogModel(Settings& settings) : settings_(settings) {
  for (int i = 0; i < kBarCount; ++i) {
    auto bar = static_cast<Bar>(i);
    // A stored value the bar refuses leaves it at this minimum, and OK then writes the minimum
    // unless the bar is moved first.
    bars_[i] = Control(BarControl(bar)).minimum;
    labels_[i] = kValuePlaceholder;
  }
  // Setting a bar raises its Change event, which writes the bar's value into the label;
  // the label is then set again from the stored number, which wins. So a stored value
  // the bar refuses still shows in its label.
  SetBarValue(Bar::GridSize, settings.GridSize);
  labels_[Index(Bar::GridSize)] = PlainText(settings.GridSize);
  SetBarValue(Bar::Fast, settings.RenderSpeed);
  labels_[Index(Bar::Fast)] = PlainText(settings.RenderSpeed);
  for (int i = 0; i < 3; ++i) {
    // The bar holds whole numbers only: a stored 2.5 rounds to the even neighbour 2, and 3.5 to 4.
    // The label is made from the unrounded size, so the two can differ until the bar moves.
    SetBarValue(kRadiusBars[i], RoundHalfEvenToInt16(settings.LumpSize[i]));
    labels_[Index(kRadiusBars[i])] = GeneralText(settings.LumpSize[i]);
  }
}

bool DialogModel::MouseDown(ControlId id) {
  for (int i = 0; i < kToneCount; ++i) {
    if (id == kToneMarks[i] || id == kToneLabels[i]) {
      PickTone(i);
      return true;
    }
  }
  if (id == ImgFrame || id == LblFrame) {
    ToggleWireframe();
    return true;
  }
  return false;
}

void DialogModel::PickTone(int index) {
  if (index >= 0 && index < kToneCount) settings_.ColorTone = static_cast<int16_t>(index);
}

void DialogModel::ToggleWireframe() { settings_.Wireframe = settings_.Wireframe != 0 ? 0 : 1; }

bool DialogModel::MoveBar(Bar bar, int32_t value) {
  // The range check comes first so that a refused value leaves the label untouched too, and bar
  // and label stay in step.
  if (!SetBarValue(bar, value)) return false;
  labels_[Index(bar)] = PlainText(value);
  return true;
}

bool DialogModel::SetBarValue(Bar bar, std::optional<int32_t> value) {
  const ControlEntry& control = Control(BarControl(bar));
  // Both limits are inclusive, and the empty case is tested before the value is read. The limits
  // are int16_t, so a value that passes fits the narrowing cast.
  if (!value || *value < control.minimum || *value > control.maximum) return false;
  bars_[Index(bar)] = static_cast<int16_t>(*value);
  return true;
}

std::vector<IniEntry> DialogModel::OkEntries() const {
  namespace keys = settings_keys;
  // Tone and wireframe come from the settings, which clicks have already changed; the rest come
  // from the bars, because MoveBar does not touch the settings. Lump sizes are therefore written
  // as whole numbers.
  return {
      {keys::kColorTone, SignedText(settings_.ColorTone)},
      {keys::kGridSize, SignedText(BarValue(Bar::GridSize))},
      {keys::kWireframe, SignedText(settings_.Wireframe)},
      {keys::kRenderSpeed, SignedText(BarValue(Bar::Fast))},
      {keys::kLumpSize1, SignedText(BarValue(Bar::Radius0))},
      {keys::kLumpSize2, SignedText(BarValue(Bar::Radius1))},
      {keys::kLumpSize3, SignedText(BarValue(Bar::Radius2))},
  };
}

SaveFailure WriteOkEntries(const DialogModel& model, const std::filesystem::path& file,
                           ProfileBackend& store) {
  return SaveIniEntries(settings_keys::kSection, model.OkEntries(), file, store);
}

}  // namespace purunimo
