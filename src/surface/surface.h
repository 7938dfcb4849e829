// SPDX-License-Identifier: MIT
// The lump surface engine of the saver window: marching-cubes tables, the sampling
// lattice, the three lumps, and one frame's field evaluation and polygonising pass into
// a vertex sink (no GL in here).
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>

#include "surface/crossings.h"
#include "surface/side_bound.h"
#include "surface/tables.h"
#include "surface/types.h"

namespace purunimo {

// Receives what the polygoniser would hand to glColor3f and glVertex3f.
template <class S>
concept VertexSink = requires(S& sink, float f) {
  sink.Colour(f, f, f);
  sink.Vertex(f, f, f);
};

// Takes a triangle's three crossings in one call instead of its five colour and vertex
// calls, to send them later with SendTriangle (the frame prepared ahead keeps them so:
// copying three crossings costs less than recording five calls one by one).
template <class S>
concept TriangleSink = requires(S& sink, const Crossing& c) {
  sink.Triangle(c, c, c);
};

// The two glRotatef angles of a frame, in call order: about the vertical (y) axis
// first, then about x. Reduced to one turn in double before they become singles, so
// the rotation stays smooth however long the saver has been running.
struct ViewRotation {
  float aboutY;
  float aboutX;
};
ViewRotation ViewAngles(int32_t T);

// The saver window's surface members, about 2.5 MB: create it once with Create() (heap,
// zero-filled) and keep it for the life of the saver session that owns it.
//   at load:   LoadTables(); SetUp(radii, tone, GridSize); InitGrid();
//   per frame: ViewAngles(T) for the two glRotatef calls; ComputeFrame(T);
//              glBegin(GL_TRIANGLES); PolygonisingPass(sink); glEnd();
//
// The stream is that of the literal frame: every point's field value, every cell's
// corner copies refreshed, every cell through PolygoniseCell. The work follows the
// surface instead: only the points that are corners of cut cells get their exact value,
// the cells are polygonised from the points themselves, and each cut edge's crossing and
// colour is computed once for each direction in which cells walk it.
class Surface {
 public:
  static std::unique_ptr<Surface> Create();

  struct CreateKey {
   private:
    CreateKey() = default;
    friend class Surface;
  };
  explicit Surface(CreateKey) {}
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  // Fills EdgeTable and TriTable from the text held in the program, and the pass's own
  // triangle lists from them. PolygonisingPass works from the tables as loaded here.
  void LoadTables();

  // Places the lumps (radii already divided by 100; lump 1 at (0.5, 0, 0), lumps 2
  // and 3 at the origin), keeps the colour tone and copies the grid size into
  // CellsPerAxis, clamped to the lattice's 50 cells per axis. Zero or a negative
  // grid size is kept as it is: such a lattice draws nothing.
  void SetUp(float radius1, float radius2, float radius3, int16_t colorTone, int32_t gridSize);

  // Positions of the used lattice points.
  void InitGrid();

  // One frame's computation for time T: lump motion, then FieldPassNearSurface.
  void ComputeFrame(int32_t T);
  void MoveLumps(int32_t T);

  // Every used point's value and side: the field pass as written, kept as the reference.
  void FieldPass();

  // Every used point's side in OutsideRows, and the exact value (bit for bit that of
  // FieldPass) of every point that is a corner of a cut cell, of every point at a lump
  // centre, and of any point whose side a bound cannot prove. The other points keep the
  // value they held: no cell that reads values touches them.
  void FieldPassNearSurface();

  // Every used cell's triangles, in lattice order i, j, k and in table order within a
  // cell: the stream PolygoniseCell would send for CellAt(i, j, k) of every cell after
  // FieldPass. Needs this frame's FieldPass or FieldPassNearSurface. A TriangleSink gets
  // the same triangles as crossings, for SendTriangle with this ColorTone.
  template <class S>
  requires VertexSink<S> || TriangleSink<S>
  void PolygonisingPass(S& sink);

  // The eight corners of cell (i, j, k), each index 0 to 49, copied from the lattice
  // points with their current values.
  Cell CellAt(int32_t i, int32_t j, int32_t k) const;

  template <VertexSink S>
  void PolygoniseCell(const Cell& cell, S& sink) const;

  // The crossing of the iso-level 1.0 on an edge; nothing when the interpolation is
  // an invalid operation (an infinite first corner: inf / inf), which fails the cell.
  static std::optional<Point3> InterpolateEdge(const Point3& pos1, const Point3& pos2, float val1,
                                               float val2);

  template <VertexSink S>
  void VertexColour(const Point3& p, S& sink) const;

  int16_t EdgeTable[256]{};
  int16_t TriTable[256][16]{};
  GridPoint GridPoints[MaxPointsPerAxis][MaxPointsPerAxis][MaxPointsPerAxis]{};
  int32_t CellsPerAxis = 0;
  Lump Lumps[3]{};  // lumps 1 to 3 at indices 0 to 2
  int16_t ColorTone = 0;

  // Bit k of OutsideRows[i][j]: point (i, j, k) is below the iso-level (or NaN), as
  // the cube index counts it. Written by the field pass.
  uint64_t OutsideRows[MaxPointsPerAxis][MaxPointsPerAxis]{};

 private:
  // The N the loops use: CellsPerAxis, never beyond the arrays.
  int32_t UsedCells() const {
    return CellsPerAxis < MaxCellsPerAxis ? CellsPerAxis : MaxCellsPerAxis;
  }
  void PrepareRowTerms(int32_t n);
  RowTerms TermsOfRow(int32_t i, int32_t j) const;
  // Exact values of the points of row (i, j) in `points`; returns those outside.
  uint64_t EvaluateRow(int32_t i, int32_t j, uint64_t points);
  template <int Tone, class S>
  void EmitCells(S& sink, int32_t n);

  // Point coordinates by index, as InitGrid stores them; z padded for whole vectors.
  float axisX_[MaxPointsPerAxis]{};
  float axisY_[MaxPointsPerAxis]{};
  alignas(16) float axisZ_[SideBound::RowLanes]{};
  // Per row, the points that may be inside or outside, and the same spread to every
  // point sharing a cell with them (FieldPassNearSurface's scratch).
  uint64_t maybeIn_[MaxPointsPerAxis][MaxPointsPerAxis]{};
  uint64_t maybeOut_[MaxPointsPerAxis][MaxPointsPerAxis]{};
  uint64_t nearIn_[MaxPointsPerAxis][MaxPointsPerAxis]{};
  uint64_t nearOut_[MaxPointsPerAxis][MaxPointsPerAxis]{};
  // (x - cx)^2 by lump and i, (y - cy)^2 by lump and j, for this frame.
  struct {
    double dx2[3][MaxPointsPerAxis];
    double dy2[3][MaxPointsPerAxis];
  } squares_{};
  VertexSlots vertexSlots_[2][256]{};  // the triangle lists, by slab parity
  SlabCrossings crossings_;
};

}  // namespace purunimo

#include "surface/polygoniser.h"
