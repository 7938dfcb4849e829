// The saver window's surface members: set-up, lattice, lump motion, field pass and
// corner refresh. Every intermediate result is a double, rounded once where stored.
#include "surface/surface.h"

#include <cmath>

#include "surface/tables.h"
#include "surface/trig.h"

namespace purunimo {

ViewRotation ViewAngles(int32_t T) {
  const double t = T;
  return {static_cast<float>(std::fmod(t / 30.0, 360.0)),
          static_cast<float>(std::fmod(t / 20.0, 360.0))};
}

// The whole lattice is allocated once with the window; it must stay under 20 MB.
static_assert(sizeof(Surface) < 20'000'000);

std::unique_ptr<Surface> Surface::Create() { return std::make_unique<Surface>(CreateKey{}); }

void Surface::LoadTables() { ParseTables(EdgeTable, TriTable); }

void Surface::SetUp(float radius1, float radius2, float radius3, int16_t colorTone,
                    int32_t gridSize) {
  Lumps[0] = {radius1, 0.5f, 0.0f, 0.0f};
  Lumps[1] = {radius2, 0.0f, 0.0f, 0.0f};
  Lumps[2] = {radius3, 0.0f, 0.0f, 0.0f};
  ColorTone = colorTone;
  CellsPerAxis = gridSize > MaxCellsPerAxis ? MaxCellsPerAxis : gridSize;
}

void Surface::InitGrid() {
  const int32_t n = UsedCells();
  // N = 0 would make every coordinate 0 / 0; nothing is stored and nothing is drawn.
  if (n <= 0) return;
  const double nd = n;
  for (int32_t i = 0; i <= n; ++i) {
    for (int32_t j = 0; j <= n; ++j) {
      for (int32_t k = 0; k <= n; ++k) {
        GridPoint& p = GridPoints[i][j][k];
        p.x = static_cast<float>((2 * i) / nd - 1.0);
        p.y = static_cast<float>((2 * j) / nd - 1.0);
        p.z = static_cast<float>(1.0 - (2 * k) / nd);
      }
    }
  }
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = 0; j < n; ++j) {
      for (int32_t k = 0; k < n; ++k) {
        for (int c = 0; c < 8; ++c) {
          Cells[i][j][k].corners[c] =
              GridPoints[i + CornerOffsets[c][0]][j + CornerOffsets[c][1]][k + CornerOffsets[c][2]];
        }
      }
    }
  }
}

void Surface::ComputeFrame(int32_t T) {
  MoveLumps(T);
  FieldPass();
}

void Surface::MoveLumps(int32_t T) {
  const double t = T;
  Lumps[1].x = static_cast<float>(0.4 * Sine(t / 400.0) - 0.25 * Cosine(t / 600.0));
  Lumps[1].y = static_cast<float>(0.45 * Cosine(t / 400.0) - 0.2 * Cosine(t / 600.0));
  Lumps[2].x = static_cast<float>(-0.4 * Cosine(t / 500.0) - 0.2 * Sine(t / 600.0));
  Lumps[2].z = static_cast<float>(0.4 * Sine(t / 500.0) - 0.2 * Sine(t / 400.0));
}

namespace {

// Two lattice points at once in SSE2 registers. Each lane does exactly the scalar
// operations (IEEE, no contraction), so pairing changes no bit.
using Double2 = double __attribute__((vector_size(16)));
using Float2 = float __attribute__((vector_size(8)));

inline float ToFloat(double d) { return static_cast<float>(d); }
inline Float2 ToFloat(Double2 d) { return __builtin_convertvector(d, Float2); }
inline double ToDouble(float f) { return f; }
inline Double2 ToDouble(Float2 f) { return __builtin_convertvector(f, Double2); }

struct RowTerms {
  double rr[3];  // r * r
  double cz[3];  // centre z
  double xy[3];  // (x - cx)^2 + (y - cy)^2, shared by the whole row along k
};

// The field sum at height z, rounded to single after each lump in lump order. The
// first term stands for 0 + q: q is never -0, so adding the zero changes nothing.
template <class D>
auto FieldValue(const RowTerms& t, D z) {
  D dz = z - t.cz[0];
  auto value = ToFloat(t.rr[0] / (t.xy[0] + dz * dz));
  dz = z - t.cz[1];
  value = ToFloat(ToDouble(value) + t.rr[1] / (t.xy[1] + dz * dz));
  dz = z - t.cz[2];
  value = ToFloat(ToDouble(value) + t.rr[2] / (t.xy[2] + dz * dz));
  return value;
}

}  // namespace

// Per point: value = 0, then value = float(value + r*r / (dx*dx + dy*dy + dz*dz)) for
// lumps 1, 2, 3, all in double. dx*dx + dy*dy depends only on (i, j) and the lump,
// so it is formed once per row; the additions keep their order, so the bits do not
// change. A point on a lump centre gets r*r / 0: +inf, or NaN for a zero radius.
void Surface::FieldPass() {
  const int32_t n = UsedCells();
  if (n < 0) return;
  RowTerms terms;
  double cx[3], cy[3];
  for (int l = 0; l < 3; ++l) {
    terms.rr[l] = static_cast<double>(Lumps[l].radius) * static_cast<double>(Lumps[l].radius);
    terms.cz[l] = Lumps[l].z;
    cx[l] = Lumps[l].x;
    cy[l] = Lumps[l].y;
  }
  for (int32_t i = 0; i <= n; ++i) {
    for (int32_t j = 0; j <= n; ++j) {
      GridPoint* row = GridPoints[i][j];
      for (int l = 0; l < 3; ++l) {
        const double dx = static_cast<double>(row[0].x) - cx[l];
        const double dy = static_cast<double>(row[0].y) - cy[l];
        terms.xy[l] = dx * dx + dy * dy;
      }
      uint64_t outside = 0;
      int32_t k = 0;
      for (; k + 1 <= n; k += 2) {
        const Float2 value = FieldValue(terms, Double2{row[k].z, row[k + 1].z});
        row[k].value = value[0];
        row[k + 1].value = value[1];
        if (!(value[0] >= 1.0f)) outside |= uint64_t{1} << k;
        if (!(value[1] >= 1.0f)) outside |= uint64_t{2} << k;
      }
      if (k <= n) {
        const float value = FieldValue(terms, static_cast<double>(row[k].z));
        row[k].value = value;
        if (!(value >= 1.0f)) outside |= uint64_t{1} << k;
      }
      OutsideRows[i][j] = outside;
    }
  }
}

void Surface::RefreshCorners() {
  const int32_t n = UsedCells();
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = 0; j < n; ++j) {
      for (int32_t k = 0; k < n; ++k) {
        for (int c = 0; c < 8; ++c) {
          Cells[i][j][k].corners[c].value =
              GridPoints[i + CornerOffsets[c][0]][j + CornerOffsets[c][1]][k + CornerOffsets[c][2]]
                  .value;
        }
      }
    }
  }
}

}  // namespace purunimo
