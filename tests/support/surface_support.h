// SPDX-License-Identifier: MIT
// What the surface's tests and the benchmark share: a surface loaded as the saver loads it,
// a sink that records the stream bit for bit, and the literal reference frame (the field at
// every point by the formula, every cell through PolygoniseCell).
#pragma once

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "session/session_setup.h"
#include "settings/settings.h"
#include "surface/surface.h"

namespace purunimo::support {

// Created, tables loaded, lumps placed (radii, not hundredths) and the lattice built.
inline std::unique_ptr<Surface> LoadedSurface(int32_t gridSize, float radius1 = 0.30f,
                                              float radius2 = 0.22f, float radius3 = 0.25f,
                                              int16_t colorTone = 1) {
  auto surface = Surface::Create();
  surface->LoadTables();
  surface->SetUp(radius1, radius2, radius3, colorTone, gridSize);
  surface->InitGrid();
  return surface;
}

// From settings as read, through the session's own conversion of sizes into radii.
inline std::unique_ptr<Surface> LoadedSurface(const Settings& settings) {
  const SessionSetup setup = SetupFrom(settings);
  return LoadedSurface(setup.grid, setup.radii[0], setup.radii[1], setup.radii[2], setup.tone);
}

// The stream as raw bits (1 for a colour, 2 for a vertex, then the three arguments), so
// that NaN or signed zeros compare exactly.
struct BitRecorder {
  std::vector<uint32_t> words;
  void Colour(float r, float g, float b) { Push(1, r, g, b); }
  void Vertex(float x, float y, float z) { Push(2, x, y, z); }
  void Push(uint32_t kind, float a, float b, float c) {
    words.insert(words.end(), {kind, Bits(a), Bits(b), Bits(c)});
  }
  static uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }
};

// A lattice point's field value by the formula, in the stated precisions.
inline float FieldByFormula(const Surface& s, const GridPoint& p) {
  float value = 0.0f;
  for (const Lump& l : s.Lumps) {
    const double dx = double(p.x) - l.x, dy = double(p.y) - l.y, dz = double(p.z) - l.z;
    value = float(value + double(l.radius) * l.radius / (dx * dx + dy * dy + dz * dz));
  }
  return value;
}

// The frame as written for the surface's lumps as they stand: every used point's value
// by the formula into the lattice, then every cell, corners copied, through PolygoniseCell.
template <VertexSink S>
void LiteralFrame(Surface& s, S& sink) {
  const int32_t n = s.CellsPerAxis < MaxCellsPerAxis ? s.CellsPerAxis : MaxCellsPerAxis;
  for (int32_t i = 0; i <= n; ++i)
    for (int32_t j = 0; j <= n; ++j)
      for (int32_t k = 0; k <= n; ++k)
        s.GridPoints[i][j][k].value = FieldByFormula(s, s.GridPoints[i][j][k]);
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j < n; ++j)
      for (int32_t k = 0; k < n; ++k) s.PolygoniseCell(s.CellAt(i, j, k), sink);
}

// The literal frame for time T: the lumps moved, then the frame as written.
inline std::vector<uint32_t> LiteralStream(Surface& s, int32_t T) {
  s.MoveLumps(T);
  BitRecorder recorder;
  LiteralFrame(s, recorder);
  return recorder.words;
}

// The engine's frame for time T, as the saver computes and polygonises it.
inline std::vector<uint32_t> EngineStream(Surface& s, int32_t T) {
  s.ComputeFrame(T);
  BitRecorder recorder;
  s.PolygonisingPass(recorder);
  return recorder.words;
}

}  // namespace purunimo::support
