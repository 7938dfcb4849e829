// SPDX-License-Identifier: MIT
// purunimo-frametime GRID SIZE1 SIZE2 SIZE3 [FRAMES]: milliseconds per frame of the saver's
// computation as the session does it for a host (lump motion, field pass, polygonising
// pass into the stream of the frame ahead, the stream sent to a graphics layer that only
// counts), best and median of five runs of FRAMES frames, and the last frame's triangles.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "session/saver_session.h"
#include "settings/setting_facts.h"

namespace {

// A graphics layer that draws nothing and folds every value in, so that no vertex or
// colour work can be left out.
struct CountingGl {
  uint64_t vertices = 0;
  float sum = 0.0f;
  void Clear() {}
  void LoadIdentity() {}
  void Translate(float, float, float) {}
  void Rotate(float, float, float, float) {}
  void BeginTriangles() { vertices = 0; }
  void End() {}
  void Flush() {}
  void Colour(float r, float g, float b) { sum += r + g + b; }
  void Vertex(float x, float y, float z) {
    sum += x + y + z;
    ++vertices;
  }
};

// Frames back to back: nothing ends them, nothing is shown.
struct QuietHost {
  void PumpMessages() {}
  bool MessagePoint() { return true; }
  void Swap() {}
};

}  // namespace

int main(int argc, char** argv) {
  using namespace purunimo;
  if (argc < 5) {
    std::fputs("usage: purunimo-frametime GRID SIZE1 SIZE2 SIZE3 [FRAMES]\n", stderr);
    return 2;
  }
  Settings settings = kDefaultSettings;
  settings.GridSize = int16_t(std::atoi(argv[1]));
  for (int n = 0; n < 3; ++n) settings.LumpSize[n] = float(std::atoi(argv[2 + n]));
  const int frames = argc > 5 ? std::max(1, std::atoi(argv[5])) : 200;
  SaverSession session = SaverSession::Loaded(SetupFrom(settings));
  std::vector<double> runs;
  CountingGl gl;
  QuietHost host;
  for (int run = 0; run < 5; ++run) {
    session.StartAt(0);
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < frames; ++frame) session.Frame(host, gl);
    const std::chrono::duration<double, std::milli> spent =
        std::chrono::steady_clock::now() - start;
    runs.push_back(spent.count() / frames);
  }
  std::sort(runs.begin(), runs.end());
  std::printf("%.3f %.3f %llu %g\n", runs.front(), runs[runs.size() / 2],
              static_cast<unsigned long long>(gl.vertices / 3), double(gl.sum));
  return 0;
}
