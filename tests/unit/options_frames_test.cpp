// The frames the hack and the renderer draw: for the same settings and time, the call
// stream that the shared drawing code sends equals the frame-dump tool's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options/hack_options.h"
#include "session/frame_dump.h"
#include "session/saver_session.h"
#include "settings/setting_facts.h"

namespace purunimo {
namespace {

// The hack's loop: frames drawn back to back, each recorded with its time.
struct RecordingHost {
  SaverSession& session;
  int framesLeft;
  std::vector<std::pair<int32_t, std::string>> frames;

  void PumpMessages() {
    if (framesLeft-- == 0) session.Stop();
  }
  bool DrawFrame(int32_t T) {
    FrameDumpGl gl;
    const bool drawn = session.Draw(gl, T);
    frames.emplace_back(T, gl.Text());
    return drawn;
  }
};

HackOptions Options(std::vector<std::string> args) {
  args.insert(args.begin(), "purunimo");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  return std::get<HackOptions>(ParseHackOptions(int(argv.size()), argv.data()));
}

TEST(HackFrames, StreamEqualsTheFrameDumpToolsForTheSameSettingsAndTime) {
  const std::string ini =
      std::string(PURUNIMO_TEST_DATA) + "/golden/grid12_tone2_sizes35_20_15.ini";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    Settings dump;  // what the frame-dump tool draws the same frames from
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
    SaverSession session = SaverSession::Loaded(options.settings);
    RecordingHost host{session, 3, {}};
    session.Run(host);
    ASSERT_EQ(host.frames.size(), 3u);
    for (size_t f = 0; f < host.frames.size(); ++f) {
      const int32_t time = int32_t(f + 1) * options.settings.RenderSpeed;  // the first: one step
      EXPECT_EQ(host.frames[f].first, time);
      EXPECT_EQ(host.frames[f].second, DumpFrame(c.dump, time)) << "frame " << f + 1;
    }
  }
}

}  // namespace
}  // namespace purunimo
