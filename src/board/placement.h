// The square-table values of queens, rooks, bishops and knights, kept as one
// running sum (white minus black) by every change of a square, so that the
// evaluation does not walk those pieces each time. Kings and pawns have
// their own terms and count 0 here.
#ifndef QUORVATH_PLACEMENT_H
#define QUORVATH_PLACEMENT_H

#include <cstdint>

#include "board/bitboard.h"
#include "board/evaltables.h"

// Rows of 16 codes per square: one shift finds a value.
struct PlacementTable {
  int16_t value[65][16];

  constexpr PlacementTable() : value() {
    for (int s = 0; s <= 64; ++s) {
      value[s][WQUEEN] = queenTable[s];
      value[s][WROOK] = rookTable[s];
      value[s][WKNIGHT] = knightTable[s];
      value[s][WBISHOP] = bishopTable[s];
      value[s][BQUEEN] = static_cast<int16_t>(-queenTable[s]);
      value[s][BROOK] = static_cast<int16_t>(-rookTable[s]);
      value[s][BKNIGHT] = static_cast<int16_t>(-knightTable[s]);
      value[s][BBISHOP] = static_cast<int16_t>(-bishopTable[s]);
    }
  }
};

inline constexpr PlacementTable kPlacement{};

// A piece code and a square 0..64; other codes and squares count 0.
constexpr int placementOf(int piece, int square) {
  return static_cast<unsigned>(piece) < 14 && static_cast<unsigned>(square) <= 64 ? kPlacement.value[square][piece] : 0;
}

// The sum recomputed from the bitboards.
inline int placementFromBitboards(const BitBoard& b) {
  const Bitboard kinds[8] = {b.whiteQueens, b.whiteRooks, b.whiteKnights, b.whiteBishops,
                             b.blackQueens, b.blackRooks, b.blackKnights, b.blackBishops};
  const int codes[8] = {WQUEEN, WROOK, WKNIGHT, WBISHOP, BQUEEN, BROOK, BKNIGHT, BBISHOP};
  int sum = 0;
  for (int k = 0; k < 8; ++k)
    for (Bitboard set = kinds[k]; set; set &= set - 1) sum += kPlacement.value[lowSquare(set)][codes[k]];
  return sum;
}

#endif
