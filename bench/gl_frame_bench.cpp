// SPDX-License-Identifier: MIT
// The drawing layer's frame on a real offscreen Mesa context: the prepared stream sent as
// five calls a triangle against one vertex array, and the clear of colour and depth alone
// against every buffer of a drawable with stencil (as the daemon's visual has), at the
// Linux front ends' sizes. Each frame is a replay of a prepared stream (alternating between
// two, so the array is laid out anew each frame, as in the hack), cleared, sent, finished.
//
// Process CPU time (every rasteriser thread included) and real time per frame, e.g.
//   gl_frame_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
// LP_NUM_THREADS is 1 (the hack's count at its default pace) unless set outside.
#include <GL/gl.h>
#include <GL/osmesa.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "render/gl_array_frame.h"
#include "render/gl_frame.h"
#include "render/gl_state.h"
#include "session/frame_ahead.h"
#include "session/frame_arrays.h"
#include "session/frame_drawer.h"
#include "surface_support.h"

namespace {

using namespace purunimo;

struct Size {
  int width, height;
};
constexpr Size kSizes[] = {{1024, 768}, {1920, 1080}};
enum Path { kTodaysCalls, kCallsEveryBuffer, kArraysEveryBuffer };
const char* const kPathNames[] = {"calls, colour and depth cleared", "calls, every buffer cleared",
                                  "arrays, every buffer cleared"};

// One context with depth and stencil, bound to a buffer of each size in turn.
struct Offscreen {
  OSMesaContext context = nullptr;
  std::vector<unsigned char> pixels;
  bool Bind(Size size) {
    pixels.assign(size_t(size.width) * size_t(size.height) * 4, 0);
    if (!OSMesaMakeCurrent(context, pixels.data(), GL_UNSIGNED_BYTE, size.width, size.height)) {
      return false;
    }
    SetFixedGlState(1, false);
    OpenGlCalls gl;
    SetProjection(gl, {0, 0, size.width, size.height});
    return true;
  }
};
Offscreen offscreen;

// The frame's calls as the Windows saver sends them, or with every buffer cleared.
struct CallsGl : OpenGlCalls {
  GLbitfield clearMask = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
  void Clear() { glClear(clearMask); }
};

// Two prepared frames of the default scene (or the largest lumps) at lattice size n.
struct Streams {
  std::unique_ptr<Surface> surface;
  FrameAhead ahead[2];
  int32_t times[2] = {1300, 1400};
  Streams(int n, bool largest) {
    const float r = largest ? 0.5f : 0.0f;
    surface = largest ? support::LoadedSurface(n, r, r, r, 1) : support::LoadedSurface(n);
    for (int i = 0; i < 2; ++i) ahead[i].Prepare(*surface, times[i]);
  }
};

template <class G>
void ReplayOn(G& gl, const FrameAhead& ahead, int32_t T) {
  gl.Clear();
  SetViewTransform(gl, T);
  SendPrepared(gl, ahead);
  gl.Flush();
  glFinish();
}

// The three layers, set for the bound buffer; arrays keeps its storage from frame to frame,
// as the hack's layer does.
struct Layers {
  CallsGl todays, everyBuffer;
  ArrayGlCalls arrays;
  Layers() {
    everyBuffer.clearMask = DrawableBuffers();
    arrays.SetFixedState(1, false);
  }
  void Replay(Path path, const FrameAhead& ahead, int32_t T) {
    if (path == kTodaysCalls) ReplayOn(todays, ahead, T);
    if (path == kCallsEveryBuffer) ReplayOn(everyBuffer, ahead, T);
    if (path == kArraysEveryBuffer) ReplayOn(arrays, ahead, T);
  }
};

void BM_GlFrame(benchmark::State& state) {
  const Size size = kSizes[state.range(0)];
  const Path path = Path(state.range(2));
  if (!offscreen.Bind(size)) {
    state.SkipWithError("cannot bind the offscreen buffer");
    return;
  }
  Streams streams(int(state.range(1)), state.range(3) != 0);
  Layers layers;
  size_t frame = 0;
  for (auto _ : state) {
    const int i = int(frame++ & 1);
    layers.Replay(path, streams.ahead[i], streams.times[i]);
  }
  state.counters["triangles"] = double(streams.ahead[0].TriangleCount());
}

void Cases(benchmark::internal::Benchmark* b) {
  b->ArgNames({"size", "N", "path", "largest"});
  for (int size : {0, 1})
    for (auto [n, largest] : {std::pair{31, 0}, std::pair{40, 1}})
      for (int path : {kTodaysCalls, kCallsEveryBuffer, kArraysEveryBuffer})
        b->Args({size, n, path, largest});
  b->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}
BENCHMARK(BM_GlFrame)->Apply(Cases);

// Before timing: every path gives the same picture, pixel for pixel, at every size.
bool SamePictures() {
  for (const Size size : kSizes) {
    for (auto [n, largest] : {std::pair{31, false}, std::pair{40, true}}) {
      if (!offscreen.Bind(size)) return false;
      Streams streams(n, largest);
      Layers layers;
      std::vector<unsigned char> first;
      for (Path path : {kTodaysCalls, kCallsEveryBuffer, kArraysEveryBuffer}) {
        layers.Replay(path, streams.ahead[0], streams.times[0]);
        if (path == kTodaysCalls) {
          first = offscreen.pixels;
        } else if (offscreen.pixels != first) {
          std::fprintf(stderr, "gl_frame_bench: %dx%d N %d: \"%s\" draws another picture\n",
                       size.width, size.height, n, kPathNames[path]);
          return false;
        }
      }
    }
  }
  return true;
}

// Console output plus, per size and scene, each path's costs beside today's.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const std::string name = run.run_name.str();
      // With --benchmark_repetitions the median stands for the benchmark.
      if (run.run_type == Run::RT_Iteration && !medians_.count(name)) {
        kept_[name] = {run.GetAdjustedCPUTime(), run.GetAdjustedRealTime()};
      } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        kept_[name] = {run.GetAdjustedCPUTime(), run.GetAdjustedRealTime()};
        medians_.insert(name);
      }
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-9s %-10s %-32s %11s %9s %11s %9s\n", "size", "scene", "path", "cpu/frame",
                "of today", "real/frame", "of today");
    for (int size = 0; size < 2; ++size) {
      for (const auto& scene : {std::pair{31, 0}, std::pair{40, 1}}) {
        // Named copies: clang before 16 lets no lambda capture a structured binding.
        const int n = scene.first, largest = scene.second;
        const auto name = [&](int path) {
          return "BM_GlFrame/size:" + std::to_string(size) + "/N:" + std::to_string(n) +
                 "/path:" + std::to_string(path) + "/largest:" + std::to_string(largest) +
                 "/process_time/real_time";
        };
        if (!kept_.count(name(kTodaysCalls))) continue;
        const Kept today = kept_[name(kTodaysCalls)];
        for (int path : {kTodaysCalls, kCallsEveryBuffer, kArraysEveryBuffer}) {
          if (!kept_.count(name(path))) continue;
          const Kept k = kept_[name(path)];
          const std::string dims =
              std::to_string(kSizes[size].width) + "x" + std::to_string(kSizes[size].height);
          std::printf("%-9s %-10s %-32s %8.2f ms %8.0f%% %8.2f ms %8.0f%%\n", dims.c_str(),
                      largest ? "N 40, 0.5" : "default", kPathNames[path], k.cpuMs,
                      100.0 * k.cpuMs / today.cpuMs, k.realMs, 100.0 * k.realMs / today.realMs);
        }
      }
    }
  }

 private:
  struct Kept {
    double cpuMs, realMs;
  };
  std::map<std::string, Kept> kept_;
  std::set<std::string> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  setenv("LP_NUM_THREADS", "1", 0);  // read when the first context is made
  offscreen.context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 8, 0, nullptr);
  if (!offscreen.context) {
    std::fputs("gl_frame_bench: no offscreen GL context\n", stderr);
    return 1;
  }
  if (!SamePictures()) return 1;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  OSMesaDestroyContext(offscreen.context);
  return 0;
}
