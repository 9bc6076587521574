// Small helpers shared by alfabeta and quiesence.
#ifndef QUORVATH_NODESTEPS_H
#define QUORVATH_NODESTEPS_H

#include <cstdint>

#include "bitboard.h"
#include "rules.h"

// Is the king of the given side attacked on this board?
inline bool kingAttacked(BitBoard* board, uint8_t side) {
  return attacked(board, static_cast<char>(side), side == WHITE ? board->whiteKingSquare : board->blackKingSquare);
}

// The counter may pass 2^31 in a long analysis: wrap it instead of
// overflowing a signed value.
inline void countNode(int32_t& nodes) { nodes = static_cast<int32_t>(static_cast<uint32_t>(nodes) + 1u); }

inline uint8_t otherColor(uint8_t color) { return color == 0 ? 1 : 0; }

#endif
