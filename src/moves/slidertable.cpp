/*
 * Fills kSliderTable during static initialization: for each kind and square it walks the rays once
 * per occupancy of the mask and packs the reaches into one array, which entries and byScan both
 * point into.
 */
#include "moves/slidertable.h"

#if defined(QUORVATH_SLIDER_TABLE)
#include <cassert>

#include "moves/rays.h"

namespace {
// A ray without its last square: a piece there stops nothing further.
Bitboard withoutEdge(int d, int square) {
  const Bitboard ray = kRays.ray[d][square];
  if (!ray) return 0;
  // The last square is the highest bit of an ascending ray, the lowest of a descending one: EAST
  // from square 1 holds bits 1 to 7 and loses bit 7.
  return ray & ~(ascending(d) ? Bitboard(1) << (63 - __builtin_clzll(ray)) : ray & (0 - ray));
}

// What the rays walk finds: each line up to and with its first piece.
Bitboard walkedReach(int kind, int square, Bitboard occupied) {
  Bitboard reach = 0;
  // On a clear line firstBlocker returns 0, whose rays are empty, so the XOR keeps the whole ray.
  for (int d = 4 * kind; d < 4 * kind + 4; ++d)
    reach |= kRays.ray[d][square] ^ kRays.ray[d][firstBlocker(d, square, occupied)];
  return reach;
}
}  // namespace

SliderTable::SliderTable() : entries(), byScan(), reaches_() {
  uint16_t* next = reaches_;
  for (int kind = 0; kind < 2; ++kind) {
    for (int s = 1; s <= 64; ++s) {
      Bitboard mask = 0;
      for (int d = 4 * kind; d < 4 * kind + 4; ++d) mask |= withoutEdge(d, s);
      const Bitboard lines = kLines.lines[kind][s];
      entries[kind][s] = {mask, lines, next, 0};
      const int index = scanIndex(s);
      byScan[kind].mask[index] = mask;
      byScan[kind].lines[index] = lines;
      byScan[kind].reach[index] = next;
      const int count = 1 << __builtin_popcountll(mask);
      // PDEP spreads i over the mask as an occupancy; the look-up's PEXT turns that occupancy back
      // into i.
      for (int i = 0; i < count; ++i)
        next[i] = static_cast<uint16_t>(_pext_u64(walkedReach(kind, s, _pdep_u64(static_cast<Bitboard>(i), mask)), lines));
      next += count;
    }
  }
  assert(next == reaches_ + kLineReaches + kDiagonalReaches);
}

const SliderTable kSliderTable;
#endif
