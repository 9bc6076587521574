// Every square a slider reaches from its square for any occupancy, found in
// one look-up: the pieces on its lines (the board's edge left out, which
// changes nothing) packed into an index with PEXT. The capture generator
// tests a slider's whole reach against the enemy at once, and splits it by
// direction only for a slider that has something to take.
#ifndef QUORVATH_SLIDERTABLE_H
#define QUORVATH_SLIDERTABLE_H

// Only where the build found PEXT fast (CMakeLists.txt).
#if defined(__BMI2__) && defined(QUORVATH_FAST_PEXT)
#include <immintrin.h>

#include <cstdint>

#include "board/bitboard.h"

#define QUORVATH_SLIDER_TABLE 1

struct SliderTable {
  // A reach is kept as the squares of the slider's lines it covers, packed
  // with PEXT into 16 bits, so that the table stays small enough for the
  // caches.
  struct Entry {
    Bitboard mask;
    Bitboard lines;
    const uint16_t* reach;
    Bitboard pad;  // 32 bytes, so that a square finds its entry by a shift
  };
  // By kind (0 rank and file, 1 diagonals, as kLines) and square.
  Entry entries[2][65];
  // The same entries by kind and place in the scan order (scanIndex), one
  // array a field: a loop over forEachScan finds them without the square.
  struct ByScan {
    Bitboard mask[64];
    Bitboard lines[64];
    const uint16_t* reach[64];
  } byScan[2];

  SliderTable();
  [[gnu::always_inline]] Bitboard reach(int kind, int square, Bitboard occupied) const {
    const Entry& e = entries[kind][square];
    return _pdep_u64(e.reach[_pext_u64(occupied, e.mask)], e.lines);
  }
  [[gnu::always_inline]] Bitboard reachAt(int kind, int index, Bitboard occupied) const {
    const ByScan& t = byScan[kind];
    return _pdep_u64(t.reach[index][_pext_u64(occupied, t.mask[index])], t.lines[index]);
  }

 private:
  // 4096 occupancies at most for a rook, 512 for a bishop, on each square.
  static constexpr int kLineReaches = 102400, kDiagonalReaches = 5248;
  uint16_t reaches_[kLineReaches + kDiagonalReaches];
};

extern const SliderTable kSliderTable;
#endif

#endif
