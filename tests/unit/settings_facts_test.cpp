// SPDX-License-Identifier: MIT
// The settings' fixed facts that no file changes: each tone's background.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "settings/setting_facts.h"

namespace purunimo {
namespace {

TEST(SettingFacts, EachToneHasItsOwnPureBackground) {
  struct Case {
    int16_t tone;
    std::optional<ToneRgb> background;
  };
  const Case cases[] = {
      {0, ToneRgb{255, 0, 0}}, {1, ToneRgb{0, 255, 0}}, {2, ToneRgb{0, 0, 255}},
      {-1, std::nullopt},      {3, std::nullopt},       {32767, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tone " << c.tone);
    const std::optional<ToneRgb> background = ToneBackground(c.tone);
    ASSERT_EQ(background.has_value(), c.background.has_value());
    if (!background) continue;
    EXPECT_EQ(background->r, c.background->r);
    EXPECT_EQ(background->g, c.background->g);
    EXPECT_EQ(background->b, c.background->b);
  }
  // Outside the tones the GL keeps its black and a window shows mid grey.
  EXPECT_EQ(kNoToneWindowColour.r, 128);
  EXPECT_EQ(kNoToneWindowColour.g, 128);
  EXPECT_EQ(kNoToneWindowColour.b, 128);
}

}  // namespace
}  // namespace purunimo
