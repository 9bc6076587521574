// Attack detection and the move generators.
#ifndef QUORVATH_RULES_H
#define QUORVATH_RULES_H

#include <cstdint>

#include "board/bitboard.h"
#include "moves/movelist.h"
#include "moves/orderingtables.h"
#include "moves/scoredmoves.h"

// Is the square, one of side's, attacked by the other side's men? (WHITE:
// attacked by black; BLACK: by white.)
bool attacked(BitBoard* board, char side, char square);
// The squares of the black pieces attacking the square (side is always WHITE).
Bitboard attackedBy(BitBoard* board, char side, char square);

// Is the king of the given side attacked on this board?
inline bool kingAttacked(BitBoard* board, uint8_t side) {
  return attacked(board, static_cast<char>(side), side == WHITE ? board->whiteKingSquare : board->blackKingSquare);
}

// After a move is made: did the side that made it leave its king attacked?
inline bool moverLeftKingAttacked(BitBoard* board) { return kingAttacked(board, otherColor(board->sideToMove)); }

// Scored from a search's ordering tables for ply; null tables (outside a
// search) give the capture term alone.
MoveList* genCaps(BitBoard* board, const OrderingTables* tables, int ply);
MoveList* genNonCaps(BitBoard* board, const OrderingTables* tables, int ply);
// The same moves with the same scores as packed records, for the search.
void genCapsInto(BitBoard* board, const OrderingTables* tables, int ply, ScoredMoves& out);
void genNonCapsInto(BitBoard* board, const OrderingTables* tables, int ply, ScoredMoves& out);
MoveList* getLegalMoves(BitBoard* board);
// The size of the list getLegalMoves would return.
int countLegalMoves(BitBoard* board);
// How many of them are not captures (the moves genNonCaps generates).
int countLegalNonCaptures(BitBoard* board);
MoveList* genEscapes(BitBoard* board);

#endif
