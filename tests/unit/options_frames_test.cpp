// SPDX-License-Identifier: MIT
// The frames the hack and the renderer draw: for the same settings and time, the stream
// that the session sends equals the literal reference frame's for the settings meant.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame_support.h"
#include "options/hack_options.h"
#include "session/saver_session.h"
#include "settings/setting_facts.h"
#include "surface_support.h"

namespace purunimo {
namespace {

HackOptions Options(std::vector<std::string> args) {
  args.insert(args.begin(), "purunimo");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  return std::get<HackOptions>(ParseHackOptions(int(argv.size()), argv.data()));
}

TEST(HackFrames, StreamEqualsTheLiteralFrameForTheSameSettingsAndTime) {
  const std::string ini =
      std::string(PURUNIMO_TEST_DATA) + "/golden/grid12_tone2_sizes35_20_15.ini";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    Settings meant;  // what the literal frames are worked out from
  };
  Settings grid8 = kDefaultSettings;
  grid8.GridSize = 8;
  const Settings given{2, 12, 0, 0, {35, 20, 15}};
  const Case cases[] = {
      {"defaults", {"--grid", "8"}, grid8},
      {"every setting by option",
       {"--grid", "12", "--tone", "2", "--size1", "35", "--size2", "20", "--size3", "15", "--speed",
        "250", "--wireframe"},
       given},
      {"the settings file", {"--settings", ini}, given},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HackOptions options = Options(c.args);
    // The hack's loop: frames drawn back to back, each kept with its time at its swap.
    SaverSession session = SaverSession::Loaded(SetupFrom(options.settings));
    support::StreamGl gl;
    std::vector<std::pair<int32_t, support::SeenFrame>> frames;
    support::RecordingHost host;
    host.onPump = [&] {
      if (frames.size() == 3) session.Stop();
    };
    host.onSwap = [&] { frames.emplace_back(session.Time(), gl.frame); };
    session.Run(host, gl);
    ASSERT_EQ(frames.size(), 3u);
    auto literal = support::LoadedSurface(c.meant);
    for (size_t f = 0; f < frames.size(); ++f) {
      const int32_t time = int32_t(f + 1) * options.settings.RenderSpeed;  // the first: one step
      EXPECT_EQ(frames[f].first, time);
      EXPECT_EQ(frames[f].second, support::LiteralSeenFrame(*literal, time)) << "frame " << f + 1;
    }
  }
}

}  // namespace
}  // namespace purunimo
