// SPDX-License-Identifier: MIT
// The frame computation runs with floating-point exceptions masked, even after something
// (a GL driver) has unmasked them: a lattice point at a lump centre must give infinity,
// not a crash.
#include <float.h>
#include <xmmintrin.h>

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "saver/float_traps_win32.h"
#include "surface/surface.h"
#include "surface_support.h"

namespace {

struct CountingSink {
  int vertices = 0;
  void Colour(float, float, float) {}
  void Vertex(float, float, float) { ++vertices; }
};

TEST(SaverFloatTraps, FieldPassAtALumpCentreSurvivesUnmaskedExceptions) {
  const unsigned int savedCsr = _mm_getcsr();
  const unsigned int savedX87 = _control87(0, 0);
  _mm_setcsr(savedCsr & ~_MM_MASK_MASK);
  _control87(0, _MCW_EM);

  purunimo::MaskFloatingPointTraps();
  // N = 40: lump 1's centre (0.5, 0, 0) is lattice point (30, 20, 20).
  auto surface = purunimo::support::LoadedSurface(40);
  surface->ComputeFrame(100);
  CountingSink sink;
  surface->PolygonisingPass(sink);

  _mm_setcsr(savedCsr);
  _control87(savedX87, _MCW_EM);
  EXPECT_TRUE(std::isinf(surface->GridPoints[30][20][20].value));
  EXPECT_GT(sink.vertices, 0);
}

}  // namespace
