// Attack detection and the move generators.
#ifndef QUORVATH_RULES_H
#define QUORVATH_RULES_H

#include <cstdint>

#include "bitboard.h"
#include "movelist.h"

// side 1: is the square attacked by black? side 0: by white?
bool attacked(BitBoard* board, char side, char square);
// The squares of the black pieces attacking the square (side is always 1).
Bitboard attackedBy(BitBoard* board, char side, char square);

MoveList* genCaps(BitBoard* board, int ply);
MoveList* genNonCaps(BitBoard* board, int ply);
MoveList* getLegalMoves(BitBoard* board);
// The size of the list getLegalMoves would return.
int countLegalMoves(BitBoard* board);
MoveList* genEscapes(BitBoard* board);

#endif
