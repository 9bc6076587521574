// Straight lines from every square to the board's edge, one per direction.
// The generators and attack tests use them to find the first piece on a
// line in one step instead of walking it square by square; the result is
// the same square the walk would stop on.
#ifndef QUORVATH_RAYS_H
#define QUORVATH_RAYS_H

#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "board/bitboard.h"

// Directions in the order the generators walk them: rank (+1, -1), file
// (+8, -8), diagonal (+9, -9), anti-diagonal (+7, -7).
enum Direction { EAST, WEST, NORTH, SOUTH, NORTH_EAST, SOUTH_WEST, NORTH_WEST, SOUTH_EAST };

struct RayTable {
  Bitboard ray[8][65];

  constexpr RayTable() : ray() {
    const int fileStep[8] = {1, -1, 0, 0, 1, -1, -1, 1};
    const int rankStep[8] = {0, 0, 1, -1, 1, -1, 1, -1};
    for (int d = 0; d < 8; ++d) {
      for (int s = 1; s <= 64; ++s) {
        int f = (s - 1) % 8 + fileStep[d], r = (s - 1) / 8 + rankStep[d];
        while (f >= 0 && f < 8 && r >= 0 && r < 8) {
          ray[d][s] |= bitOf(squareAt(f + 1, r + 1));
          f += fileStep[d];
          r += rankStep[d];
        }
      }
    }
  }
};

inline constexpr RayTable kRays{};

// The four lines of a slider kind from every square: rank and file from EAST
// on, the two diagonals from NORTH_EAST on; and the first two of them, the
// rank and the a1-h8 diagonal.
struct LineTable {
  Bitboard lines[2][65];
  Bitboard first[2][65];
  constexpr LineTable() : lines(), first() {
    for (int s = 0; s <= 64; ++s)
      for (int d = 0; d < 8; ++d) {
        lines[d / 4][s] |= kRays.ray[d][s];
        if (d % 4 < 2) first[d / 4][s] |= kRays.ray[d][s];
      }
  }
};
inline constexpr LineTable kLines{};

// Squares grow along EAST, NORTH, NORTH_EAST and NORTH_WEST.
constexpr bool ascending(int d) { return (d & 1) == 0; }

// The first occupied square from `square` along d, 0 when the line is clear.
inline int firstBlocker(int d, int square, Bitboard occupied) {
  Bitboard b = kRays.ray[d][square] & occupied;
  if (!b) return 0;
  return ascending(d) ? __builtin_ctzll(b) + 1 : 64 - __builtin_clzll(b);
}


// For the visitors of forEachSquare: a generator's loops stay one function.
#define QUORVATH_INLINE __attribute__((always_inline))

// The set with its four groups of 16 squares in reverse order: the highest
// group comes lowest, each group keeping its own order: one SSE2 shuffle of
// the four 16-bit words.
inline Bitboard groupsReversed(Bitboard b) {
#if defined(__SSE2__)
  const __m128i words = _mm_cvtsi64_si128(static_cast<long long>(b));
  return static_cast<Bitboard>(_mm_cvtsi128_si64(_mm_shufflelo_epi16(words, _MM_SHUFFLE(0, 1, 2, 3))));
#else
  return b << 48 | (b << 16 & 0xFFFF00000000ULL) | (b >> 16 & 0xFFFF0000ULL) | b >> 48;
#endif
}

// A set's place in the scan order (see forEachSquare) and the square there.
constexpr int scanIndex(int square) { return (((square - 1) & 48) ^ 48) | ((square - 1) & 15); }
[[gnu::always_inline]] inline int scanSquare(int index) {
  // Unsigned, so that the square indexes tables without a widening.
  return static_cast<int>((static_cast<unsigned>(index) ^ 48u) + 1u);
}

// A knight's targets by its place in the scan order, the board's
// knightAttacks in another order: a loop over forEachScan finds a knight's
// targets without working out its square.
struct KnightByScan {
  Bitboard targets[64];
  constexpr KnightByScan() : targets() {
    const int fileStep[8] = {1, 2, 2, 1, -1, -2, -2, -1}, rankStep[8] = {2, 1, -1, -2, -2, -1, 1, 2};
    for (int s = 1; s <= 64; ++s)
      for (int k = 0; k < 8; ++k) {
        const int f = (s - 1) % 8 + fileStep[k], r = (s - 1) / 8 + rankStep[k];
        if (f >= 0 && f < 8 && r >= 0 && r < 8) targets[scanIndex(s)] |= bitOf(squareAt(f + 1, r + 1));
      }
  }
};
inline constexpr KnightByScan kKnightByScan{};

// Walks a set in the board's scan order: highest group of 16 squares first,
// upwards within a group. This order fixes the order of generated moves. With
// the groups reversed the scan order is plain ascending order, which needs
// no test per square for the group. The visitor gets each square's place in
// that order (scanIndex), for tables kept in scan order.
template <typename Visit>
[[gnu::always_inline]] inline void forEachScan(Bitboard b, Visit visit) {
  for (Bitboard r = groupsReversed(b); r; r &= r - 1) visit(__builtin_ctzll(r));
}

template <typename Visit>
[[gnu::always_inline]] inline void forEachSquare(Bitboard b, Visit visit) {
  forEachScan(b, [&](int index) QUORVATH_INLINE { visit(scanSquare(index)); });
}

#endif
