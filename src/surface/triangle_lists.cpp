// SPDX-License-Identifier: MIT
// The triangle table's rows turned into the lists the polygonising pass walks, with the
// cut edges of each cube index taken from its corner sides (the edge rule).
#include "surface/tables.h"

namespace purunimo {

void CompileTriangleLists(const int16_t (&triTable)[256][16], CellTriangles (&lists)[256]) {
  for (int ci = 0; ci < 256; ++ci) {
    auto cut = [ci](int16_t e) {
      if (e < 0 || e >= 12) return false;
      const bool outside0 = (ci >> EdgeCorners[e][0]) & 1;
      const bool outside1 = (ci >> EdgeCorners[e][1]) & 1;
      return outside0 != outside1;
    };
    CellTriangles& list = lists[ci];
    list.count = 0;
    const int16_t* row = triTable[ci];
    for (int n = 0; n + 2 < 16 && row[n] != -1; n += 3) {
      if (!cut(row[n]) || !cut(row[n + 1]) || !cut(row[n + 2])) break;
      for (int v = 0; v < 3; ++v) list.edges[list.count++] = static_cast<uint8_t>(row[n + v]);
    }
  }
}

}  // namespace purunimo
