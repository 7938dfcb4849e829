// SPDX-License-Identifier: MIT
// One slab's crossings: which lattice edges are cut follows from the points' side bits
// (an edge is cut when its ends differ), and each is interpolated with the cell
// polygoniser's own InterpolateEdge in the direction the cells walk it.
#include "surface/crossings.h"

#include <array>
#include <cmath>

#include "surface/bits.h"
#include "surface/crossing_pairs.h"

namespace purunimo {
namespace {

struct EdgeSlot {
  int kind;    // CrossingKind, with AlongJEvenPlane meaning "plane of the cell's own i"
  int jPlane;  // for edges along j: 0 for the plane of the cell's i, 1 for i + 1
  int dj, dk;  // lattice offset of the edge's lower end from the cell's corner 0
};

// Derived from the corner numbering, so that the kinds above are proven to cover it.
constexpr EdgeSlot SlotOfEdge(int e) {
  const int* a = CornerOffsets[EdgeCorners[e][0]];
  const int* b = CornerOffsets[EdgeCorners[e][1]];
  int axis = 0;
  while (a[axis] == b[axis]) ++axis;
  const bool forward = b[axis] > a[axis];
  const int di = a[0] < b[0] ? a[0] : b[0];
  const int dj = a[1] < b[1] ? a[1] : b[1];
  const int dk = a[2] < b[2] ? a[2] : b[2];
  if (axis == 0) return {forward ? AlongIForward : AlongIBackward, 0, dj, dk};
  if (axis == 2 && !forward && di == 0) return {AlongKBackwardLowI, 0, dj, dk};
  if (axis == 2 && forward && di == 1) return {AlongKForwardHighI, 0, dj, dk};
  if (axis == 1 && forward) return {AlongJEvenPlane, di, dj, dk};
  return {-1, 0, 0, 0};  // a walk no kind stands for
}

constexpr bool EveryEdgeHasAKind() {
  for (int e = 0; e < 12; ++e) {
    if (SlotOfEdge(e).kind < 0) return false;
  }
  return true;
}
static_assert(EveryEdgeHasAKind());

constexpr std::array<int, 12> EdgeSlotsOfParity(int parity) {
  std::array<int, 12> slots{};
  for (int e = 0; e < 12; ++e) {
    const EdgeSlot s = SlotOfEdge(e);
    const int kind =
        s.kind == AlongJEvenPlane ? AlongJEvenPlane + ((parity + s.jPlane) & 1) : s.kind;
    slots[e] = (s.dj * MaxPointsPerAxis + s.dk) * CrossingKinds + kind;
  }
  return slots;
}
constexpr std::array<int, 12> EvenSlabSlots = EdgeSlotsOfParity(0);
constexpr std::array<int, 12> OddSlabSlots = EdgeSlotsOfParity(1);

// Cut edges wait here and are crossed in batches, two at a time.
class EdgeBatch {
 public:
  // Writes the job in any case and keeps it only when `wanted`: no branch per edge.
  void Add(const GridPoint& first, const GridPoint& second, Crossing& slot, uint64_t wanted) {
    jobs_[count_] = {&first, &second, &slot};
    count_ += static_cast<int>(wanted & 1);
  }
  // Room for one more round of Add calls.
  void MakeRoom() {
    if (count_ > Size - Round) Flush();
  }
  // True when every crossing so far succeeded.
  bool Flush() {
    ok_ &= CrossEdges(jobs_, count_);
    count_ = 0;
    return ok_;
  }

  static constexpr int Round = 5;

 private:
  static constexpr int Size = 64;
  EdgeJob jobs_[Size];
  int count_ = 0;
  bool ok_ = true;
};

template <class Body>
void ForEachBit(uint64_t bits, Body body) {
  while (bits != 0) {
    body(__builtin_ctzll(bits));
    bits &= bits - 1;
  }
}

}  // namespace

void SlabCrossings::ListSlots(const CellTriangles (&lists)[256], VertexSlots (&slots)[2][256]) {
  for (int parity = 0; parity < 2; ++parity) {
    for (int ci = 0; ci < 256; ++ci) {
      VertexSlots& out = slots[parity][ci];
      out.count = lists[ci].count;
      for (int v = 0; v < lists[ci].count; ++v) {
        const std::array<int, 12>& edgeSlots = parity != 0 ? OddSlabSlots : EvenSlabSlots;
        out.slots[v] = static_cast<int16_t>(edgeSlots[lists[ci].edges[v]]);
      }
    }
  }
}

bool SlabCrossings::Build(
    const GridPoint (&points)[MaxPointsPerAxis][MaxPointsPerAxis][MaxPointsPerAxis],
    const uint64_t (&outside)[MaxPointsPerAxis][MaxPointsPerAxis], int32_t i, int32_t n) {
  EdgeBatch batch;
  const uint64_t allPoints = LowBits(n + 1);
  const uint64_t edgesAlongK = LowBits(n);  // edge k joins points k and k + 1
  const auto& low = points[i];
  const auto& high = points[i + 1];
  // The j-edges of plane i + 1 here, and for the first slab those of plane 0 below.
  const int jKind = AlongJEvenPlane + ((i + 1) & 1);
  for (int32_t j = 0; j <= n; ++j) {
    Crossing(&row)[MaxPointsPerAxis][CrossingKinds] = slots_[j];
    const uint64_t s0 = outside[i][j], s1 = outside[i + 1][j];
    // Along i: forward for the cells whose low-k face holds the edge (k below N),
    // backward for those whose high-k face holds it (k above 0).
    const uint64_t cutI = (s0 ^ s1) & allPoints;
    const uint64_t forwardI = cutI & edgesAlongK, backwardI = cutI & ~uint64_t{1};
    const uint64_t lowK = (s0 ^ (s0 >> 1)) & edgesAlongK;
    const uint64_t highK = (s1 ^ (s1 >> 1)) & edgesAlongK;
    const uint64_t alongJ = j < n ? (s1 ^ outside[i + 1][j + 1]) & allPoints : 0;
    const int32_t jNext = j < n ? j + 1 : j;  // only read where alongJ is set
    ForEachBit(forwardI | backwardI | lowK | highK | alongJ, [&](int k) {
      const int kNext = k < n ? k + 1 : k;  // only read where an edge along k is cut
      batch.Add(low[j][k], high[j][k], row[k][AlongIForward], forwardI >> k);
      batch.Add(high[j][k], low[j][k], row[k][AlongIBackward], backwardI >> k);
      batch.Add(low[j][kNext], low[j][k], row[k][AlongKBackwardLowI], lowK >> k);
      batch.Add(high[j][k], high[j][kNext], row[k][AlongKForwardHighI], highK >> k);
      batch.Add(high[j][k], high[jNext][k], row[k][jKind], alongJ >> k);
      batch.MakeRoom();
    });
  }
  if (i == 0) {
    const auto& p = points[0];
    for (int32_t j = 0; j < n; ++j) {
      ForEachBit((outside[0][j] ^ outside[0][j + 1]) & allPoints, [&](int k) {
        batch.Add(p[j][k], p[j + 1][k], slots_[j][k][AlongJEvenPlane], 1);
        batch.MakeRoom();
      });
    }
  }
  return !batch.Flush();
}

}  // namespace purunimo
