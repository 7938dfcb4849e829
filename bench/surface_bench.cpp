// The saver frame's CPU work (field pass, corner refresh, polygonising) at N = 31 and
// 50: the engine's passes next to a plain baseline that runs the literal loops, after
// a start-up check that both send the same call stream bit for bit.
#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "surface/surface.h"
#include "surface/tables.h"

namespace {

using purunimo::Cell;
using purunimo::GridPoint;
using purunimo::Surface;

// Folds every argument into a checksum so that no colour or vertex work can be dropped.
struct CountingSink {
  uint64_t vertices = 0;
  uint32_t checksum = 0;
  void Colour(float r, float g, float b) { Fold(r, g, b); }
  void Vertex(float x, float y, float z) {
    Fold(x, y, z);
    ++vertices;
  }
  void Fold(float a, float b, float c) {
    checksum = (checksum * 31) ^ std::bit_cast<uint32_t>(a) ^ (std::bit_cast<uint32_t>(b) << 1) ^
               (std::bit_cast<uint32_t>(c) << 2);
  }
};

struct RecordingSink {
  std::vector<uint32_t> words;
  void Colour(float r, float g, float b) { Push(1, r, g, b); }
  void Vertex(float x, float y, float z) { Push(2, x, y, z); }
  void Push(uint32_t kind, float a, float b, float c) {
    words.insert(words.end(), {kind, std::bit_cast<uint32_t>(a), std::bit_cast<uint32_t>(b),
                               std::bit_cast<uint32_t>(c)});
  }
};

// ---- Baseline: the frame's steps as literal loops, written plainly. ----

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

void BaselineCornerRefresh(Surface& s) {
  const int n = s.CellsPerAxis;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      for (int k = 0; k < n; ++k)
        for (int c = 0; c < 8; ++c) {
          const int* o = purunimo::CornerOffsets[c];
          s.Cells[i][j][k].corners[c].value = s.GridPoints[i + o[0]][j + o[1]][k + o[2]].value;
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
void BaselinePolygonise(const Surface& s, Sink& sink) {
  const int n = s.CellsPerAxis;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      for (int k = 0; k < n; ++k) BaselineCell(s, s.Cells[i][j][k], sink);
}

template <class Sink>
void BaselineFrame(Surface& s, int32_t t, Sink& sink) {
  s.MoveLumps(t);
  BaselineFieldPass(s);
  BaselineCornerRefresh(s);
  BaselinePolygonise(s, sink);
}

template <class Sink>
void EngineFrame(Surface& s, int32_t t, Sink& sink) {
  s.ComputeFrame(t);
  s.PolygonisingPass(sink);
}

// ---- Set-up ----

constexpr int32_t FrameTime = 100;

std::unique_ptr<Surface> Build(int32_t n, float radius1 = 0.30f) {
  auto s = Surface::Create();
  s->LoadTables();
  s->SetUp(radius1, 0.22f, 0.25f, 1, n);
  s->InitGrid();
  return s;
}

// Aborts the run unless engine and baseline send the same stream for these frames.
void CheckSameStreams() {
  const struct {
    int32_t n;
    float radius1;
  } lattices[] = {{31, 0.30f}, {50, 0.30f}, {40, 0.30f}, {8, 0.05f}};
  for (const auto& l : lattices) {
    auto engine = Build(l.n, l.radius1);
    auto baseline = Build(l.n, l.radius1);
    for (int32_t t : {FrameTime, 7777, 123456, 2147483600}) {
      RecordingSink a, b;
      EngineFrame(*engine, t, a);
      BaselineFrame(*baseline, t, b);
      if (a.words != b.words || a.words.empty()) {
        std::fprintf(stderr, "call streams differ at N = %d, T = %d: aborting\n", l.n, t);
        std::abort();
      }
    }
  }
}

// ---- Benchmarks ----

// What is computed before timing starts, so that the timed pass sees a real frame.
enum class Ready { Nothing, Lumps, Field, Corners };

// Times body(surface, sink) on a lattice of N = arg 0 cells per axis; reports the
// triangles sent per frame and the time per cell.
template <class Body>
void Run(benchmark::State& state, Ready ready, Body body) {
  const int32_t n = int32_t(state.range(0));
  auto s = Build(n);
  if (ready >= Ready::Lumps) s->MoveLumps(FrameTime);
  if (ready >= Ready::Field) s->FieldPass();
  if (ready >= Ready::Corners) BaselineCornerRefresh(*s);
  CountingSink sink;
  for (auto _ : state) {
    sink.vertices = 0;
    body(*s, sink);
    benchmark::DoNotOptimize(sink.checksum);
    benchmark::ClobberMemory();
  }
  const double cells = double(n) * n * n;
  state.counters["triangles"] = double(sink.vertices / 3);
  state.counters["cells"] = cells;
  state.counters["per_cell"] = benchmark::Counter(
      cells, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FieldPass_Baseline(benchmark::State& state) {
  Run(state, Ready::Lumps, [](Surface& s, CountingSink&) { BaselineFieldPass(s); });
}
void BM_FieldPass_Engine(benchmark::State& state) {
  Run(state, Ready::Lumps, [](Surface& s, CountingSink&) { s.FieldPass(); });
}
// The engine has no separate per-frame refresh: it refreshes the cut cells inside its
// polygonising pass, so this is the baseline's cost alone.
void BM_CornerRefresh_Baseline(benchmark::State& state) {
  Run(state, Ready::Field, [](Surface& s, CountingSink&) { BaselineCornerRefresh(s); });
}
void BM_Polygonise_Baseline(benchmark::State& state) {
  Run(state, Ready::Corners, [](Surface& s, CountingSink& sink) { BaselinePolygonise(s, sink); });
}
// Includes the refresh of the cut cells' corners, which the engine does in this pass.
void BM_Polygonise_Engine(benchmark::State& state) {
  Run(state, Ready::Field, [](Surface& s, CountingSink& sink) { s.PolygonisingPass(sink); });
}
void BM_Frame_Baseline(benchmark::State& state) {
  Run(state, Ready::Nothing,
      [](Surface& s, CountingSink& sink) { BaselineFrame(s, FrameTime, sink); });
}
void BM_Frame_Engine(benchmark::State& state) {
  Run(state, Ready::Nothing,
      [](Surface& s, CountingSink& sink) { EngineFrame(s, FrameTime, sink); });
}

BENCHMARK(BM_FieldPass_Baseline)->Arg(31)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FieldPass_Engine)->Arg(31)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CornerRefresh_Baseline)->Arg(31)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Polygonise_Baseline)->Arg(31)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Polygonise_Engine)->Arg(31)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_Baseline)->Arg(31)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_Engine)->Arg(31)->Arg(50)->Unit(benchmark::kMicrosecond);

// Console output plus, at the end, baseline / engine time ratios of the runs above.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // With --benchmark_repetitions the median stands for the benchmark.
    for (const Run& run : runs) {
      const std::string name = run.run_name.str();
      if (run.run_type == Run::RT_Iteration && !medians_.count(name)) {
        times_[name] = run.GetAdjustedRealTime();
      } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        times_[name] = run.GetAdjustedRealTime();
        medians_.insert(name);
      }
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const char* pass : {"FieldPass", "Polygonise", "Frame"}) {
      for (const char* n : {"31", "50"}) {
        const std::string base = std::string("BM_") + pass + "_Baseline/" + n;
        const std::string engine = std::string("BM_") + pass + "_Engine/" + n;
        if (times_.count(base) && times_.count(engine)) {
          std::printf("%-10s N = %s: baseline %.3f us, engine %.3f us, ratio %.2f\n", pass, n,
                      times_[base], times_[engine], times_[base] / times_[engine]);
        }
      }
    }
  }

 private:
  std::map<std::string, double> times_;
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
