// The lump surface engine of the saver window: marching-cubes tables, the sampling
// lattice with its per-cell corner copies, the three lumps, and one frame's field
// evaluation and polygonising pass into a vertex sink (no GL in here).
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>

#include "surface/types.h"

namespace purunimo {

inline constexpr int32_t MaxCellsPerAxis = 50;
inline constexpr int32_t MaxPointsPerAxis = MaxCellsPerAxis + 1;

// Receives what the polygoniser would hand to glColor3f and glVertex3f.
template <class S>
concept VertexSink = requires(S& sink, float f) {
  sink.Colour(f, f, f);
  sink.Vertex(f, f, f);
};

// The two glRotatef angles of a frame, in call order: about the vertical (y) axis
// first, then about x. Reduced to one turn in double before they become singles, so
// the rotation stays smooth however long the saver has been running.
struct ViewRotation {
  float aboutY;
  float aboutX;
};
ViewRotation ViewAngles(int32_t T);

// The saver window's surface members. About 18 MB: create it once with Create()
// (heap, zero-filled) and keep it for the life of the window.
//   at load:   LoadTables(); SetUp(radii, tone, GridSize); InitGrid();
//   per frame: ViewAngles(T) for the two glRotatef calls; ComputeFrame(T);
//              glBegin(GL_TRIANGLES); PolygonisingPass(sink); glEnd();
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

  // Fills EdgeTable and TriTable from the text held in the program.
  void LoadTables();

  // Places the lumps (radii already divided by 100; lump 1 at (0.5, 0, 0), lumps 2
  // and 3 at the origin), keeps the colour tone and copies the grid size into
  // CellsPerAxis, clamped to the lattice's 50 cells per axis. Zero or a negative
  // grid size is kept as it is: such a lattice draws nothing.
  void SetUp(float radius1, float radius2, float radius3, int16_t colorTone, int32_t gridSize);

  // Positions of the used lattice points and all fields of the used cells' corners.
  void InitGrid();

  // One frame's computation for time T: lump motion, then the field pass.
  void ComputeFrame(int32_t T);
  void MoveLumps(int32_t T);
  void FieldPass();

  // Copies every used point's value into the corner copies of every used cell.
  // The per-frame pass below does this only for the cells it polygonises (see there).
  void RefreshCorners();

  // Every used cell through PolygoniseCell, in lattice order i, j, k. Needs the field
  // pass of this frame. A cell whose eight corners lie on one side of the iso-level
  // has cube index 0 or 255, whose edge masks are 0, so it sends nothing: such cells
  // are recognised from the field pass's per-point side bits and skipped without
  // touching their corner copies. Every other cell gets its corner values refreshed
  // from the points before it is polygonised, so the stream equals that of a full
  // corner refresh followed by PolygoniseCell on every cell; only the corner values
  // of skipped cells may be stale, and nothing reads them.
  template <VertexSink S>
  void PolygonisingPass(S& sink);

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
  Cell Cells[MaxCellsPerAxis][MaxCellsPerAxis][MaxCellsPerAxis]{};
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
};

}  // namespace purunimo

#include "surface/polygoniser.h"
