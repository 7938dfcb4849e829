// SPDX-License-Identifier: MIT
// The saver frame's CPU work (field pass, corner refresh, polygonising) for the default
// lump sizes and the largest the dialog allows, at N = 31 and 50 and over a sweep of N:
// the engine next to a plain baseline that runs the literal loops, after a start-up
// check that both send the literal frame's call stream bit for bit; and the saver's own
// path (the frame prepared ahead, then sent) beside the engine's.
//
// Measure with per-thread CPU time over interleaved repetitions, for example
//   surface_bench --benchmark_repetitions=15 --benchmark_enable_random_interleaving=true
// The summary at the end uses the medians.
#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "session/frame_ahead.h"
#include "session/session_setup.h"
#include "settings/setting_facts.h"
#include "surface/surface.h"
#include "surface/tables.h"
#include "surface_support.h"

namespace {

using purunimo::Cell;
using purunimo::GridPoint;
using purunimo::MaxCellsPerAxis;
using purunimo::Surface;

// Folds every argument into a sum so that no colour or vertex work can be dropped; the
// sum's one-cycle chain keeps the sink's own cost small, as the saver's recorder is.
struct CountingSink {
  uint64_t vertices = 0;
  uint32_t checksum = 0;
  void Colour(float r, float g, float b) { Fold(r, g, b); }
  void Vertex(float x, float y, float z) {
    Fold(x, y, z);
    ++vertices;
  }
  void Fold(float a, float b, float c) {
    checksum += std::bit_cast<uint32_t>(a) ^ (std::bit_cast<uint32_t>(b) << 1) ^
                (std::bit_cast<uint32_t>(c) << 2);
  }
};

using purunimo::support::BitRecorder;

// ---- Baseline: the frame's steps as literal loops, written plainly. ----

// The literal lattice keeps a copy of its eight corners in every cell.
struct BaselineCells {
  Cell cells[MaxCellsPerAxis][MaxCellsPerAxis][MaxCellsPerAxis];
};

void BaselineInitCells(const Surface& s, BaselineCells& c) {
  const int n = s.CellsPerAxis;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      for (int k = 0; k < n; ++k)
        for (int v = 0; v < 8; ++v) {
          const int* o = purunimo::CornerOffsets[v];
          c.cells[i][j][k].corners[v] = s.GridPoints[i + o[0]][j + o[1]][k + o[2]];
        }
}

void BaselineFieldPass(Surface& s) {
  const int n = s.CellsPerAxis;
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j)
      for (int k = 0; k <= n; ++k) {
        GridPoint& p = s.GridPoints[i][j][k];
        p.value = 0;
        for (const purunimo::Lump& l : s.Lumps) {
          const double dx = double(p.x) - double(l.x);
          const double dy = double(p.y) - double(l.y);
          const double dz = double(p.z) - double(l.z);
          p.value = float(double(p.value) +
                          double(l.radius) * double(l.radius) / (dx * dx + dy * dy + dz * dz));
        }
      }
}

void BaselineCornerRefresh(const Surface& s, BaselineCells& c) {
  const int n = s.CellsPerAxis;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      for (int k = 0; k < n; ++k)
        for (int v = 0; v < 8; ++v) {
          const int* o = purunimo::CornerOffsets[v];
          c.cells[i][j][k].corners[v].value = s.GridPoints[i + o[0]][j + o[1]][k + o[2]].value;
        }
}

template <class Sink>
void BaselineColour(const Surface& s, float x, float y, float z, Sink& sink) {
  const float d = float(std::sqrt(double(x) * x + double(y) * y + double(z) * z));
  const float e = float(double(d) + 0.1);
  if (s.ColorTone == 0) sink.Colour(e, d, d);
  if (s.ColorTone == 1) sink.Colour(d, e, d);
  if (s.ColorTone == 2) sink.Colour(d, d, e);
}

template <class Sink>
void BaselineCell(const Surface& s, const Cell& cell, Sink& sink) {
  int index = 0;
  for (int c = 0; c < 8; ++c)
    if (!(cell.corners[c].value >= 1.0f)) index += 1 << c;
  const int mask = s.EdgeTable[index];
  if (mask == 0) return;
  float cross[12][3] = {};
  for (int e = 0; e < 12; ++e) {
    if (!(mask & (1 << e))) continue;
    const GridPoint& a = cell.corners[purunimo::EdgeCorners[e][0]];
    const GridPoint& b = cell.corners[purunimo::EdgeCorners[e][1]];
    if (std::fabs(a.value) == 1.0f) {
      cross[e][0] = a.x, cross[e][1] = a.y, cross[e][2] = a.z;
    } else if (std::fabs(b.value) == 1.0f) {
      cross[e][0] = b.x, cross[e][1] = b.y, cross[e][2] = b.z;
    } else if (a.value == b.value) {
      cross[e][0] = a.x, cross[e][1] = a.y, cross[e][2] = a.z;
    } else {
      const float mu = float((1.0 - double(a.value)) / (double(b.value) - double(a.value)));
      if (mu != mu) return;  // invalid operation: the cell fails
      cross[e][0] = float(double(a.x) + (double(b.x) - double(a.x)) * double(mu));
      cross[e][1] = float(double(a.y) + (double(b.y) - double(a.y)) * double(mu));
      cross[e][2] = float(double(a.z) + (double(b.z) - double(a.z)) * double(mu));
    }
  }
  const int16_t* row = s.TriTable[index];
  for (int n = 0; row[n] != -1; n += 3) {
    const float* p = cross[row[n]];
    const float* q = cross[row[n + 1]];
    const float* r = cross[row[n + 2]];
    BaselineColour(s, p[0], p[1], p[2], sink);
    sink.Vertex(p[0], p[1], p[2]);
    BaselineColour(s, q[0], q[1], q[2], sink);
    sink.Vertex(q[0], q[1], q[2]);
    sink.Vertex(r[0], r[1], r[2]);
  }
}

template <class Sink>
void BaselinePolygonise(const Surface& s, const BaselineCells& c, Sink& sink) {
  const int n = s.CellsPerAxis;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      for (int k = 0; k < n; ++k) BaselineCell(s, c.cells[i][j][k], sink);
}

// ---- Set-up ----

// One lattice with its lumps, for the baseline (with its corner copies) or the engine.
struct Lattice {
  std::unique_ptr<Surface> surface;
  std::unique_ptr<BaselineCells> cells;  // baseline only
};

struct Sizes {
  const char* name;
  float radii[3];
};
// The settings' default sizes and the largest the dialog allows, as radii.
constexpr purunimo::SessionSetup kDefaultSetup = purunimo::SetupFrom(purunimo::kDefaultSettings);
constexpr const auto& kDefaultRadii = kDefaultSetup.radii;
constexpr float kLargest = purunimo::LumpRadius(purunimo::kLumpSizeRange.maximum);
constexpr Sizes SizeSets[] = {
    {"sizes 30,22,25", {kDefaultRadii[0], kDefaultRadii[1], kDefaultRadii[2]}},
    {"sizes 50,50,50", {kLargest, kLargest, kLargest}}};

Lattice Build(int32_t n, const float (&radii)[3], bool baseline) {
  Lattice l{purunimo::support::LoadedSurface(n, radii[0], radii[1], radii[2]), nullptr};
  if (baseline) {
    l.cells = std::make_unique<BaselineCells>();
    BaselineInitCells(*l.surface, *l.cells);
  }
  return l;
}

template <class Sink>
void BaselineFrame(Lattice& l, int32_t t, Sink& sink) {
  l.surface->MoveLumps(t);
  BaselineFieldPass(*l.surface);
  BaselineCornerRefresh(*l.surface, *l.cells);
  BaselinePolygonise(*l.surface, *l.cells, sink);
}

template <class Sink>
void EngineFrame(Lattice& l, int32_t t, Sink& sink) {
  l.surface->ComputeFrame(t);
  l.surface->PolygonisingPass(sink);
}

// The frames timed, one after the other as the saver draws them at the default speed.
constexpr int FrameCount = 64;
int32_t FrameTime(int frame) { return 100 * (frame + 1); }

// Aborts the run unless engine and baseline send the literal frame's stream for these frames.
void CheckSameStreams() {
  const struct {
    int32_t n;
    float radii[3];
  } lattices[] = {{31, {0.30f, 0.22f, 0.25f}},
                  {50, {0.30f, 0.22f, 0.25f}},
                  {50, {0.50f, 0.50f, 0.50f}},
                  {40, {0.30f, 0.22f, 0.25f}},
                  {8, {0.05f, 0.22f, 0.25f}}};
  for (const auto& c : lattices) {
    Lattice engine = Build(c.n, c.radii, false);
    Lattice baseline = Build(c.n, c.radii, true);
    Lattice literal = Build(c.n, c.radii, false);
    for (int32_t t : {FrameTime(0), FrameTime(FrameCount / 2), 7777, 123456, 2147483600}) {
      BitRecorder a, b;
      EngineFrame(engine, t, a);
      BaselineFrame(baseline, t, b);
      const std::vector<uint32_t> reference = purunimo::support::LiteralStream(*literal.surface, t);
      if (a.words != reference || b.words != reference || a.words.empty()) {
        std::fprintf(stderr, "call streams differ at N = %d, T = %d: aborting\n", c.n, t);
        std::abort();
      }
    }
  }
}

// Triangles and cut cells (cells whose corners lie on both sides) per frame, averaged
// over the frames timed.
struct FrameCounts {
  double triangles = 0;
  double cutCells = 0;
};

FrameCounts CountFrames(int32_t n, const float (&radii)[3]) {
  Lattice l = Build(n, radii, false);
  Surface& s = *l.surface;
  FrameCounts counts;
  for (int f = 0; f < FrameCount; ++f) {
    CountingSink sink;
    EngineFrame(l, FrameTime(f), sink);
    counts.triangles += double(sink.vertices / 3) / FrameCount;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        for (int k = 0; k < n; ++k) {
          int outside = 0;
          for (const int* o : purunimo::CornerOffsets)
            outside += int((s.OutsideRows[i + o[0]][j + o[1]] >> (k + o[2])) & 1);
          counts.cutCells += (outside != 0 && outside != 8) ? 1.0 / FrameCount : 0.0;
        }
  }
  return counts;
}

// ---- Benchmarks ----

// What is computed before timing starts, so that the timed pass sees a real frame.
enum class Ready { Nothing, Lumps, Field };

// Times body(lattice, frame, sink) on a lattice of N = arg 0 cells per axis with the
// size set arg 1, frame after frame; reports the triangles and cut cells per frame and
// the time per cut cell.
template <class Body>
void Run(benchmark::State& state, bool baseline, Ready ready, Body body) {
  const int32_t n = int32_t(state.range(0));
  const Sizes& sizes = SizeSets[state.range(1)];
  Lattice l = Build(n, sizes.radii, baseline);
  CountingSink sink;
  int frame = 0;
  auto prepare = [&](int f) {
    if (ready >= Ready::Lumps) l.surface->MoveLumps(FrameTime(f));
    if (ready >= Ready::Field) l.surface->FieldPass();
  };
  for (auto _ : state) {
    if (ready != Ready::Nothing) {
      state.PauseTiming();
      prepare(frame);
      state.ResumeTiming();
    }
    body(l, FrameTime(frame), sink);
    frame = (frame + 1) % FrameCount;
    benchmark::DoNotOptimize(sink.checksum);
    benchmark::ClobberMemory();
  }
  static std::map<std::pair<int32_t, int64_t>, FrameCounts> counted;
  auto key = std::make_pair(n, state.range(1));
  if (!counted.count(key)) counted[key] = CountFrames(n, sizes.radii);
  const FrameCounts& c = counted[key];
  state.SetLabel(sizes.name);
  state.counters["triangles"] = c.triangles;
  state.counters["cut_cells"] = c.cutCells;
  state.counters["per_cut_cell"] = benchmark::Counter(
      c.cutCells, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Frame_Baseline(benchmark::State& state) {
  Run(state, true, Ready::Nothing,
      [](Lattice& l, int32_t t, CountingSink& sink) { BaselineFrame(l, t, sink); });
}
void BM_Frame_Engine(benchmark::State& state) {
  Run(state, false, Ready::Nothing,
      [](Lattice& l, int32_t t, CountingSink& sink) { EngineFrame(l, t, sink); });
}
// The saver's own path: the frame prepared ahead into its stream, then that stream sent.
void BM_Frame_Saver(benchmark::State& state) {
  purunimo::FrameAhead ahead;
  Run(state, false, Ready::Nothing, [&ahead](Lattice& l, int32_t t, CountingSink& sink) {
    ahead.Prepare(*l.surface, t);
    ahead.Send(sink);
  });
}
// The same two paths frame for frame in turns on one lattice, each going first every other
// frame and each timed by its own thread clock, so that a busy machine slows both alike:
// reports each path's time per frame and the saver's overhead over the engine.
void BM_Frame_SaverInTurns(benchmark::State& state) {
  const int32_t n = int32_t(state.range(0));
  const Sizes& sizes = SizeSets[state.range(1)];
  Lattice l = Build(n, sizes.radii, false);
  purunimo::FrameAhead ahead;
  CountingSink sink;
  const auto now = [] {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e9 + double(ts.tv_nsec);
  };
  double engineNs = 0, saverNs = 0;
  int frame = 0;
  bool engineFirst = true;
  for (auto _ : state) {
    const int32_t t = FrameTime(frame);
    const auto engine = [&] {
      const double start = now();
      EngineFrame(l, t, sink);
      engineNs += now() - start;
    };
    const auto saver = [&] {
      const double start = now();
      ahead.Prepare(*l.surface, t);
      ahead.Send(sink);
      saverNs += now() - start;
    };
    if (engineFirst) {
      engine();
      saver();
    } else {
      saver();
      engine();
    }
    engineFirst = !engineFirst;
    frame = (frame + 1) % FrameCount;
    benchmark::DoNotOptimize(sink.checksum);
    benchmark::ClobberMemory();
  }
  const double frames = double(state.iterations());
  state.SetLabel(sizes.name);
  state.counters["engine_us"] = engineNs / frames / 1000.0;
  state.counters["saver_us"] = saverNs / frames / 1000.0;
  state.counters["overhead_pct"] = 100.0 * (saverNs / engineNs - 1.0);
}
void BM_FieldPass_Baseline(benchmark::State& state) {
  Run(state, true, Ready::Lumps,
      [](Lattice& l, int32_t, CountingSink&) { BaselineFieldPass(*l.surface); });
}
void BM_FieldPass_Engine(benchmark::State& state) {
  Run(state, false, Ready::Lumps,
      [](Lattice& l, int32_t, CountingSink&) { l.surface->FieldPassNearSurface(); });
}
// The literal corner refresh and polygonising; the engine has no refresh, and its pass
// includes the crossings, which it computes once per edge and direction.
void BM_Polygonise_Baseline(benchmark::State& state) {
  Run(state, true, Ready::Field, [](Lattice& l, int32_t, CountingSink& sink) {
    BaselineCornerRefresh(*l.surface, *l.cells);
    BaselinePolygonise(*l.surface, *l.cells, sink);
  });
}
void BM_Polygonise_Engine(benchmark::State& state) {
  Run(state, false, Ready::Field,
      [](Lattice& l, int32_t, CountingSink& sink) { l.surface->PolygonisingPass(sink); });
}

void Sizes2x2(benchmark::internal::Benchmark* b) {
  b->ArgNames({"N", "sizes"});
  for (int sizes : {0, 1})
    for (int n : {31, 50}) b->Args({n, sizes});
  b->Unit(benchmark::kMicrosecond);
}
void Sweep(benchmark::internal::Benchmark* b) {
  b->ArgNames({"N", "sizes"});
  for (int n = 5; n <= 50; n += 5) b->Args({n, 0});
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Frame_Baseline)->Apply(Sizes2x2);
BENCHMARK(BM_Frame_Engine)->Apply(Sizes2x2);
BENCHMARK(BM_Frame_Saver)->Apply(Sizes2x2);
BENCHMARK(BM_Frame_SaverInTurns)->Apply(Sizes2x2);
BENCHMARK(BM_FieldPass_Baseline)->Apply(Sizes2x2);
BENCHMARK(BM_FieldPass_Engine)->Apply(Sizes2x2);
BENCHMARK(BM_Polygonise_Baseline)->Apply(Sizes2x2);
BENCHMARK(BM_Polygonise_Engine)->Apply(Sizes2x2);
BENCHMARK(BM_Frame_Baseline)->Name("BM_Sweep_Baseline")->Apply(Sweep);
BENCHMARK(BM_Frame_Engine)->Name("BM_Sweep_Engine")->Apply(Sweep);
BENCHMARK(BM_Frame_SaverInTurns)->Name("BM_Sweep_SaverInTurns")->Apply(Sweep);

// Console output plus, at the end, baseline / engine ratios of per-thread CPU time.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // With --benchmark_repetitions the median stands for the benchmark.
    for (const Run& run : runs) {
      const std::string name = run.run_name.str();
      if (run.run_type == Run::RT_Iteration && !medians_.count(name)) {
        Keep(name, run);
      } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        Keep(name, run);
        medians_.insert(name);
      }
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-12s %4s %-8s %11s %11s %7s %9s %9s %8s\n", "per frame", "N", "sizes",
                "baseline", "engine", "ratio", "triangles", "cut cells", "ns/cut");
    for (const char* pass : {"Frame", "FieldPass", "Polygonise", "Sweep"}) {
      // Names read BM_<pass>_Engine/N:<n>/sizes:<s>; rows go by sizes, then N.
      std::map<std::pair<int, int>, std::string> rows;
      const std::string prefix = std::string("BM_") + pass + "_Engine/N:";
      for (const auto& [name, kept] : kept_) {
        if (name.rfind(prefix, 0) != 0) continue;
        const int n = std::atoi(name.c_str() + prefix.size());
        const int sizes = std::atoi(name.c_str() + name.rfind(':') + 1);
        rows[{sizes, n}] = name;
      }
      for (const auto& [key, name] : rows) {
        const std::string base =
            std::string("BM_") + pass + "_Baseline/" + name.substr(name.find('/') + 1);
        if (!kept_.count(base)) continue;
        const Kept &b = kept_[base], &e = kept_[name];
        std::printf("%-12s %4d %-9s %8.1f us %8.1f us %7.2f %9.0f %9.0f %8.1f\n", pass, key.second,
                    SizeSets[key.first].name + 6, b.cpuUs, e.cpuUs, b.cpuUs / e.cpuUs, e.triangles,
                    e.cutCells, e.cpuUs * 1000.0 / e.cutCells);
      }
    }
    // The saver's path (prepared ahead, then sent) against the engine straight into the sink:
    // timed apart, and in turns frame for frame.
    std::printf("\n%-12s %4s %-8s %11s %11s %8s   %11s %11s %8s\n", "saver path", "N", "sizes",
                "engine", "saver", "overhead", "in turns:", "saver", "overhead");
    for (const auto& [name, kept] : kept_) {
      const std::string prefix = "BM_Frame_Saver/";
      if (name.rfind(prefix, 0) != 0) continue;
      const std::string args = name.substr(prefix.size());
      const std::string engine = "BM_Frame_Engine/" + args;
      const std::string turns = "BM_Frame_SaverInTurns/" + args;
      if (!kept_.count(engine) || !kept_.count(turns)) continue;
      const int n = std::atoi(name.c_str() + name.find("N:") + 2);
      const int sizes = std::atoi(name.c_str() + name.rfind(':') + 1);
      const double e = kept_[engine].cpuUs, saver = kept.cpuUs;
      const Kept& t = kept_[turns];
      std::printf("%-12s %4d %-9s %8.1f us %8.1f us %7.1f %%   %8.1f us %8.1f us %7.1f %%\n",
                  "Frame", n, SizeSets[sizes].name + 6, e, saver, 100.0 * (saver / e - 1.0),
                  t.engineUs, t.saverUs, t.overhead);
    }
  }

 private:
  struct Kept {
    double cpuUs, triangles, cutCells, engineUs, saverUs, overhead;
  };
  void Keep(const std::string& name, const Run& run) {
    auto counter = [&run](const char* c) {
      auto it = run.counters.find(c);
      return it == run.counters.end() ? 0.0 : double(it->second);
    };
    kept_[name] = {run.GetAdjustedCPUTime(), counter("triangles"), counter("cut_cells"),
                   counter("engine_us"),     counter("saver_us"),  counter("overhead_pct")};
  }
  std::map<std::string, Kept> kept_;
  std::set<std::string> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  CheckSameStreams();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
