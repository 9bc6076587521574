// Attack test on a board seen with another occupancy, for legality checks
// that would otherwise have to play the move.
#ifndef QUORVATH_ATTACKINFO_H
#define QUORVATH_ATTACKINFO_H

#include "board/bitboard.h"

// As attacked(board, side, square), with `occupied` standing in for both
// colours' pieces when lines are followed. The square must be on the board.
bool attackedThrough(const BitBoard* board, int side, int square, Bitboard occupied);

#endif
