// SPDX-License-Identifier: MIT
// The settings dialog's editing state: loading from the settings, the marks, the bars
// and their labels, and what OK writes.
#include "dialog_model/dialog_model.h"

#include <gtest/gtest.h>

#include "dialog_model/value_text.h"
#include "settings/profile_backend.h"
#include "settings/setting_facts.h"
#include "settings/settings_keys.h"

namespace purunimo {
namespace {

// Drives DialogModel without a window: a test hands it a Settings, plays clicks and bar moves,
// then reads the marks, labels and OkEntries. Tone and wireframe clicks change the caller's
// Settings at once, while bar moves stay in the model and reach the outside through OkEntries.
// RecordingBackend takes the place of the settings file, to show what WriteOkEntries hands over
// and how it reports a refusal.
constexpr const Settings& kDefaults = kDefaultSettings;

// Keeps the order of OkEntries, which the tests index by number: 0 tone, 1 grid size, 2 wireframe,
// 3 speed, 4 to 6 the lump sizes. A new or moved key shifts these indices.
std::vector<std::string> OkValues(const DialogModel& model) {
  std::vector<std::string> values;
  for (const IniEntry& entry : model.OkEntries()) values.push_back(entry.value);
  return values;
}

TEST(DialogModel, DefaultsLoadAndWriteBackInKeyOrder) {
  // The model writes to this object in place, so it gets a local copy of the constant defaults,
  // declared first so that it outlives the model.
  Settings settings = kDefaults;
  DialogModel model(settings);
  EXPECT_EQ(model.ToneMark(0), Mark::Off);
  EXPECT_EQ(model.ToneMark(1), Mark::On);
  EXPECT_EQ(model.ToneMark(2), Mark::Off);
  EXPECT_EQ(model.WireframeMark(), Mark::Off);
  // In the order of Bar's values: grid size, speed, then the three radii. Labels have no leading
  // space, unlike the entries below.
  const char* labels[] = {"31", "100", "30", "22", "25"};
  for (int i = 0; i < kBarCount; ++i) EXPECT_EQ(model.LabelText(static_cast<Bar>(i)), labels[i]);

  namespace keys = settings_keys;
  const std::vector<IniEntry> expected = {
      {keys::kColorTone, " 1"},     {keys::kGridSize, " 31"},  {keys::kWireframe, " 0"},
      {keys::kRenderSpeed, " 100"}, {keys::kLumpSize1, " 30"}, {keys::kLumpSize2, " 22"},
      {keys::kLumpSize3, " 25"},
  };
  EXPECT_EQ(model.OkEntries(), expected);
}

// A bar holds whole numbers, so a stored half goes to the even neighbour, 30.5 to 30 but 31.5 to
// 32. The label still shows the stored number, while OK writes the bar's: 30.5 is saved as 30 even
// if nobody touches the bar.
TEST(DialogModel, FractionalLumpSizesRoundTiesToEvenAndKeepTheirText) {
  struct Case {
    float stored;
    int16_t bar;
    const char* label;
  };
  const Case cases[] = {
      {30.5f, 30, "30.5"}, {31.5f, 32, "31.5"}, {27.5f, 28, "27.5"}, {45.0f, 45, "45"}};
  for (const Case& c : cases) {
    Settings settings{1, 31, 0, 100, {c.stored, c.stored, c.stored}};
    DialogModel model(settings);
    for (Bar bar : {Bar::Radius0, Bar::Radius1, Bar::Radius2}) {
      EXPECT_EQ(model.BarValue(bar), c.bar) << c.stored;
      EXPECT_EQ(model.LabelText(bar), c.label) << c.stored;
    }
    EXPECT_EQ(model.OkEntries()[4].value, SignedText(c.bar));
  }
}

// A value outside the range puts the bar at its minimum, even when it was too large: a grid size
// of 45 in a range of 5 to 40 gives 5, not 40. The range is applied after rounding, which is why
// 50.5 still counts as 50.
TEST(DialogModel, StoredValuesOutsideABarsRangeShowInTheLabelOnly) {
  Settings settings{1, 45, 0, -5, {9.0f, 1e30f, 50.5f}};
  DialogModel model(settings);
  struct Case {
    Bar bar;
    int16_t value;
    const char* label;
  };
  const Case cases[] = {{Bar::GridSize, 5, "45"},
                        {Bar::Fast, 10, "-5"},
                        {Bar::Radius0, 10, "9"},
                        {Bar::Radius1, 10, "1E+30"},
                        {Bar::Radius2, 50, "50.5"}};  // rounds to 50, the maximum
  for (const Case& c : cases) {
    EXPECT_EQ(model.BarValue(c.bar), c.value);
    EXPECT_EQ(model.LabelText(c.bar), c.label);
  }
  // OK writes where the bars stand, so out-of-range values are replaced in the file without an
  // edit.
  EXPECT_EQ(OkValues(model),
            (std::vector<std::string>{" 1", " 5", " 0", " 10", " 10", " 10", " 50"}));
}

// MoveBar tells whether it took the value. The ends of a range belong to it, so 300 is accepted
// for the speed, while 41 and 4 lie one step outside the grid size's 5 to 40.
TEST(DialogModel, LabelsFollowTheBars) {
  Settings settings = kDefaults;
  DialogModel model(settings);
  EXPECT_TRUE(model.MoveBar(Bar::Radius1, 11));
  EXPECT_TRUE(model.MoveBar(Bar::Radius1, 12));
  EXPECT_EQ(model.LabelText(Bar::Radius1), "12");
  EXPECT_TRUE(model.MoveBar(Bar::Fast, 300));
  EXPECT_EQ(model.LabelText(Bar::Fast), "300");
  // The bar never reports these; if something does, nothing changes.
  EXPECT_FALSE(model.MoveBar(Bar::GridSize, 41));
  EXPECT_FALSE(model.MoveBar(Bar::GridSize, 4));
  EXPECT_EQ(model.BarValue(Bar::GridSize), 31);
  EXPECT_EQ(model.LabelText(Bar::GridSize), "31");
  EXPECT_EQ(OkValues(model)[3], " 300");
  EXPECT_EQ(OkValues(model)[5], " 12");
  EXPECT_EQ(settings.RenderSpeed, 100);  // the bars hold the edits until OK
  EXPECT_EQ(settings.LumpSize[1], 22.0f);
}

TEST(DialogModel, ToneMarksActAsRadioButtons) {
  Settings settings = kDefaults;
  DialogModel model(settings);
  EXPECT_TRUE(model.MouseDown(ControlId::LblColor0));  // the label acts as its mark
  EXPECT_EQ(model.ColorTone(), 0);
  EXPECT_TRUE(model.MouseDown(ControlId::ImgColor2));
  EXPECT_EQ(settings.ColorTone, 2);  // changed in place at once
  for (int i = 0; i < kToneCount; ++i) EXPECT_EQ(model.ToneMark(i), i == 2 ? Mark::On : Mark::Off);
  // Neither 3 nor -1 names a mark, so both calls are ignored and the tone stays 2.
  model.PickTone(3);
  model.PickTone(-1);
  EXPECT_EQ(model.ColorTone(), 2);
  EXPECT_EQ(OkValues(model)[0], " 2");
  // MouseDown returns false for a control that is no mark or mark's label: here a caption and a
  // scroll bar.
  EXPECT_FALSE(model.MouseDown(ControlId::Lbl4));
  EXPECT_FALSE(model.MouseDown(ControlId::HSFast));
}

// Unlike a bar, the tone has no fallback: 7 matches no mark, so all show Off, and OK writes 7 back
// unchanged.
TEST(DialogModel, ToneOutsideTheMarksIsKeptUntilOneIsPicked) {
  Settings settings = kDefaults;
  settings.ColorTone = 7;
  DialogModel model(settings);
  for (int i = 0; i < kToneCount; ++i) EXPECT_EQ(model.ToneMark(i), Mark::Off);
  EXPECT_EQ(OkValues(model)[0], " 7");
  model.PickTone(1);
  EXPECT_EQ(OkValues(model)[0], " 1");
}

TEST(DialogModel, WireframeToggle) {
  Settings settings = kDefaults;
  DialogModel model(settings);
  EXPECT_TRUE(model.MouseDown(ControlId::ImgFrame));
  EXPECT_EQ(settings.Wireframe, 1);
  EXPECT_EQ(model.WireframeMark(), Mark::On);
  EXPECT_TRUE(model.MouseDown(ControlId::LblFrame));
  EXPECT_EQ(model.Wireframe(), 0);
  EXPECT_EQ(model.WireframeMark(), Mark::Off);
  EXPECT_EQ(OkValues(model)[2], " 0");
}

// A stored value other than 0 and 1 gives Mark::None, which is distinct from Off. The first toggle
// takes any such value to 0, and the next gives 1, so the 5 or -1 does not come back.
TEST(DialogModel, HandEditedWireframeShowsNoMarkAndTurnsOff) {
  for (int16_t stored : {int16_t{5}, int16_t{-1}}) {
    Settings settings = kDefaults;
    settings.Wireframe = stored;
    DialogModel model(settings);
    EXPECT_EQ(model.WireframeMark(), Mark::None) << stored;
    EXPECT_EQ(OkValues(model)[2], SignedText(stored));  // untouched, written back as it was
    model.ToggleWireframe();
    EXPECT_EQ(model.Wireframe(), 0);
    model.ToggleWireframe();
    EXPECT_EQ(model.Wireframe(), 1);
  }
}

// Records every save, and refuses them as a read-only file would.
class RecordingBackend : public ProfileBackend {
 public:
  explicit RecordingBackend(bool refuse) : refuse_(refuse) {}
  std::string Get(std::string_view, std::string_view, const std::filesystem::path&) override {
    return {};
  }
  SaveFailure PutAll(std::string_view section, std::span<const IniEntry> entries,
                     const std::filesystem::path& file) override {
    // The section and entries arrive as views of the caller's data, so they are copied to stay
    // valid for checks after the call. Recording comes before the answer, so a refused save is
    // counted too.
    saves.push_back({std::string(section), {entries.begin(), entries.end()}, file});
    return refuse_ ? SaveFailure::kReadOnly : SaveFailure::kNone;
  }
  struct Save {
    std::string section;
    std::vector<IniEntry> entries;
    std::filesystem::path file;
  };
  std::vector<Save> saves;

 private:
  bool refuse_;
};

TEST(DialogModel, OkSavesEveryKeyInOneStepAndReportsARefusal) {
  Settings settings = kDefaults;
  DialogModel model(settings);
  const std::filesystem::path file = "folder/settings.ini";
  for (bool refuse : {false, true}) {
    RecordingBackend backend(refuse);
    const bool written = WriteOkEntries(model, file, backend) == SaveFailure::kNone;

    EXPECT_EQ(written, !refuse);
    // Exactly one call must carry all the keys, rather than one call for each. ASSERT ends the
    // test here on a mismatch, because saves[0] below must not be read from an empty vector.
    ASSERT_EQ(backend.saves.size(), 1u);
    EXPECT_EQ(backend.saves[0].section, "Section");
    EXPECT_EQ(backend.saves[0].entries, model.OkEntries());
    EXPECT_EQ(backend.saves[0].file, file);
  }
}

TEST(DialogModel, BarsAndTheirControls) {
  for (int i = 0; i < kBarCount; ++i) {
    // The cast relies on Bar's values running from 0 to kBarCount - 1 without gaps.
    auto bar = static_cast<Bar>(i);
    EXPECT_EQ(BarOf(BarControl(bar)), bar);
    EXPECT_EQ(Control(BarControl(bar)).kind, ControlKind::HScrollBar);
    EXPECT_EQ(Control(BarLabelControl(bar)).kind, ControlKind::Label);
  }
  // BarOf undoes BarControl only: a bar's value label is not the bar, so it gives no result.
  EXPECT_EQ(BarOf(ControlId::LblFast), std::nullopt);
  for (int i = 0; i < kToneCount; ++i) {
    EXPECT_EQ(ControlDisplayName(Control(ToneMarkControl(i))),
              "Img_Color(" + std::to_string(i) + ")");
  }
}

}  // namespace
}  // namespace purunimo
