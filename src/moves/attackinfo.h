// Attack test on a board seen with another occupancy, for legality checks
// that would otherwise have to play the move.
#ifndef QUORVATH_ATTACKINFO_H
#define QUORVATH_ATTACKINFO_H

#include "board/bitboard.h"

// As attacked(board, side, square), with `occupied` standing in for both
// colours' pieces when lines are followed. The square must be on the board.
bool attackedThrough(const BitBoard* board, int side, int square, Bitboard occupied);

// As attacked(board, side, square); when the square is not attacked,
// `watched` is left holding the rays from it that hold an enemy slider able
// to move along them (a man standing on one may be pinned), 0 otherwise.
bool attackedWatchingLines(const BitBoard* board, int side, int square, Bitboard& watched);

#endif
