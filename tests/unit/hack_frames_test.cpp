// The frames the hack and the renderer draw: for the same settings and time, the call
// stream that the shared drawing code sends equals the frame-dump tool's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hack/hack_options.h"
#include "render/saver_session.h"
#include "surface/frame_dump.h"
#include "surface/hex_float.h"

namespace purunimo {
namespace {

// The frame's graphics layer writing the frame-dump text: the two rotation angles as the
// view, then every colour and vertex.
struct DumpingGl {
  std::string text;
  std::vector<float> angles;
  long long vertices = 0;

  void Clear() {}
  void LoadIdentity() {}
  void Translate(float, float, float) {}
  void Rotate(float a, float, float, float) { angles.push_back(a); }
  void BeginTriangles() {
    text = "view " + FormatHexFloat(angles.at(0)) + " " + FormatHexFloat(angles.at(1)) + "\n";
  }
  void Colour(float r, float g, float b) { Line('c', r, g, b); }
  void Vertex(float x, float y, float z) {
    Line('v', x, y, z);
    ++vertices;
  }
  void End() { text += "triangles " + std::to_string(vertices / 3) + "\n"; }
  void Flush() {}
  bool MessagePoint() { return true; }
  void Swap() {}

  void Line(char kind, float a, float b, float c) {
    text += kind;
    for (float f : {a, b, c}) text += " " + FormatHexFloat(f);
    text += "\n";
  }
};

// The hack's loop: frames drawn back to back, each recorded with its time.
struct RecordingHost {
  SaverSession& session;
  int framesLeft;
  std::vector<std::pair<int32_t, std::string>> frames;

  void PumpMessages() {
    if (framesLeft-- == 0) session.Stop();
  }
  bool DrawFrame(int32_t T) {
    DumpingGl gl;
    const bool drawn = session.Draw(gl, T);
    frames.emplace_back(T, gl.text);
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
    FrameDumpSettings dump;  // time set per frame
  };
  const Case cases[] = {
      {"defaults", {"--grid", "8"}, {0, 8, 1, {30, 22, 25}}},
      {"every setting by option",
       {"--grid", "12", "--tone", "2", "--size1", "35", "--size2", "20", "--size3", "15", "--speed",
        "250", "--wireframe"},
       {0, 12, 2, {35, 20, 15}}},
      {"the settings file", {"--settings", ini}, {0, 12, 2, {35, 20, 15}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HackOptions options = Options(c.args);
    SaverSession session = SaverSession::Loaded(options.settings);
    RecordingHost host{session, 3, {}};
    session.Run(host);
    ASSERT_EQ(host.frames.size(), 3u);
    for (size_t f = 0; f < host.frames.size(); ++f) {
      FrameDumpSettings dump = c.dump;
      dump.time = int32_t(f + 1) * options.settings.RenderSpeed;  // the first frame has one step
      EXPECT_EQ(host.frames[f].first, dump.time);
      EXPECT_EQ(host.frames[f].second, DumpFrame(dump)) << "frame " << f + 1;
    }
  }
}

}  // namespace
}  // namespace purunimo
