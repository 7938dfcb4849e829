// purunimo-frametime GRID SIZE1 SIZE2 SIZE3 [FRAMES]: milliseconds per frame of the saver's
// computation (lump motion, field pass, polygonising pass into a counting sink), best and
// median of five runs of FRAMES consecutive frames, and the triangles of the last frame.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "render/frame_loop.h"
#include "render/saver_scene.h"
#include "settings/setting_facts.h"

namespace {

// Folds every value in, so that no vertex or colour work can be left out.
struct CountingSink {
  uint64_t vertices = 0;
  float sum = 0.0f;
  void Colour(float r, float g, float b) { sum += r + g + b; }
  void Vertex(float x, float y, float z) {
    sum += x + y + z;
    ++vertices;
  }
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
  SaverScene scene(settings);
  Surface& surface = scene.TheSurface();
  std::vector<double> runs;
  CountingSink sink;
  for (int run = 0; run < 5; ++run) {
    int32_t T = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < frames; ++frame) {
      T = AdvanceTime(T, settings.RenderSpeed);
      sink.vertices = 0;
      surface.ComputeFrame(T);
      surface.PolygonisingPass(sink);
    }
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    runs.push_back(spent.count() / frames);
  }
  std::sort(runs.begin(), runs.end());
  std::printf("%.3f %.3f %llu %g\n", runs.front(), runs[runs.size() / 2],
              static_cast<unsigned long long>(sink.vertices / 3), double(sink.sum));
  return 0;
}
