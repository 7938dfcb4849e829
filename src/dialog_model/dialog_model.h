// SPDX-License-Identifier: MIT
// What the settings dialog shows and edits, without any window: the tone and wireframe
// marks, the five scroll bars with their value labels, and the keys OK writes. The
// Win32 dialog forwards its events here and draws the resulting state.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialog_model/dialog_layout.h"
#include "settings/settings.h"

namespace purunimo {

enum class Bar : uint8_t { GridSize, Fast, Radius0, Radius1, Radius2, kCount };
inline constexpr int kBarCount = static_cast<int>(Bar::kCount);
inline constexpr int kToneCount = 3;

ControlId BarControl(Bar bar);
ControlId BarLabelControl(Bar bar);
// The image that shows tone index's mark, 0 to 2.
ControlId ToneMarkControl(int index);
// The bar a scroll-bar control stands for; nullopt for any other control.
std::optional<Bar> BarOf(ControlId id);

// The picture a mark shows: the off or on mark, or none at all.
enum class Mark : uint8_t { None, Off, On };

class DialogModel {
 public:
  // Runs the value steps of the load sequence: marks, bars and labels from the settings.
  // Tone and wireframe clicks change settings in place at once; the other settings are
  // only read here, their edited values live in the bars until OK.
  explicit DialogModel(Settings& settings);

  // A mouse button pressed on a control: a tone mark or its label picks that tone, the
  // wireframe mark or its label toggles wireframe. True when it was one of those.
  bool MouseDown(ControlId id);
  // Tone i, 0 to 2; any other index changes nothing.
  void PickTone(int index);
  // 0 and 1 swap. Any other value (typed into the settings file) shows no mark; since
  // the saver draws lines for it, a click turns wireframe off (0).
  void ToggleWireframe();
  // The bar reports a new value (Change or Scroll); its label follows. A value outside
  // the bar's range is refused and changes nothing, as the bar itself would.
  bool MoveBar(Bar bar, int32_t value);

  int16_t ColorTone() const { return settings_.ColorTone; }
  int16_t Wireframe() const { return settings_.Wireframe; }
  Mark ToneMark(int index) const { return index == settings_.ColorTone ? Mark::On : Mark::Off; }
  Mark WireframeMark() const {
    return settings_.Wireframe == 0 ? Mark::Off : settings_.Wireframe == 1 ? Mark::On : Mark::None;
  }
  int16_t BarValue(Bar bar) const { return bars_[Index(bar)]; }
  const std::string& LabelText(Bar bar) const { return labels_[Index(bar)]; }

  // The seven keys OK writes, in the file's order, with values in the signed form.
  std::vector<IniEntry> OkEntries() const;

 private:
  static size_t Index(Bar bar) { return static_cast<size_t>(bar); }
  // Sets the bar as the control would: out-of-range values leave it as it was.
  bool SetBarValue(Bar bar, std::optional<int32_t> value);

  Settings& settings_;
  std::array<int16_t, kBarCount> bars_{};
  std::array<std::string, kBarCount> labels_{};
};

// OK's writes: every entry under "Section" of file, in order, all or nothing
// (SaveIniEntries); kNone when written, otherwise why not, and the file is as it was.
SaveFailure WriteOkEntries(const DialogModel& model, const std::filesystem::path& file,
                           ProfileBackend& store = FileProfileBackend());

}  // namespace purunimo
