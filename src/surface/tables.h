// SPDX-License-Identifier: MIT
// Marching-cubes numbering shared by the lattice and the polygoniser, and the
// parser that fills the edge and triangle tables from the text held in the program.
#pragma once

#include <cstdint>

namespace purunimo {

// Offset (di, dj, dk) of each cell corner in lattice index steps.
inline constexpr int CornerOffsets[8][3] = {
    {0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1},
};

// First and second corner of each edge, in the order handed to InterpolateEdge.
inline constexpr int EdgeCorners[12][2] = {
    {0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7},
};

// One cube index's triangles as the polygonising pass walks them: `count` edge numbers,
// three per triangle, in table order.
struct CellTriangles {
  uint8_t count;
  uint8_t edges[15];
};

// The rows of a triangle table as lists. A row ends at its first -1, and also before the
// first triangle that names an edge its cube index does not cut (the built-in table has
// none); such a triangle and the rest of its row are left out.
void CompileTriangleLists(const int16_t (&triTable)[256][16], CellTriangles (&lists)[256]);

// Fills both tables from the built-in texts (every entry is written).
void ParseTables(int16_t (&edgeTable)[256], int16_t (&triTable)[256][16]);

// The numeric-prefix conversion the table texts are read with: leading blanks,
// an optional sign, digits; no digits gives 0.
int16_t NumericPrefix(const char* begin, const char* end);

}  // namespace purunimo
