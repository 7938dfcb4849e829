// SPDX-License-Identifier: MIT
// Which monitor list the full-screen window follows when XRandR and Xinerama both answer.
#include <gtest/gtest.h>

#include "x11/monitor_choice.h"

namespace purunimo {
namespace {

TEST(MonitorChoice, RandrUnlessXineramaSeesMoreHeads) {
  const std::vector<ScreenRect> two = {{0, 0, 800, 600}, {800, 0, 1440, 480}};
  const std::vector<ScreenRect> first = {{0, 0, 800, 600}};
  const std::vector<ScreenRect> split = {{0, 0, 960, 1080}, {960, 0, 1920, 1080}};
  const std::vector<ScreenRect> none;
  struct Case {
    const char* name;
    const std::vector<ScreenRect>& randr;
    const std::vector<ScreenRect>& xinerama;
    const std::vector<ScreenRect>& chosen;
  };
  const Case cases[] = {
      {"both agree", two, two, two},
      // A user's RandR monitors (one output split in two) beat Xinerama's one head.
      {"RandR has more", split, first, split},
      // A nested server with real Xinerama: its RandR knows the first head only.
      {"Xinerama has more", first, two, two},
      {"no RandR monitors", none, two, two},
      {"neither: the layout takes the screen", none, none, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ChooseMonitors(c.randr, c.xinerama), c.chosen);
  }
}

}  // namespace
}  // namespace purunimo
