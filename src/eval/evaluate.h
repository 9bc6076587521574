// Evaluation tables and the switch that keeps the input thread off the pawn table.
#ifndef QUORVATH_EVALUATE_H
#define QUORVATH_EVALUATE_H

#include <cstdint>

class BitBoard;

// When set on a thread, Evaluate computes the pawn-structure term afresh and
// neither reads nor writes the shared pawn table (the input thread's "bd"
// runs while a search may be using the table).
extern thread_local bool evalBypassPawnTable;

// The pawn-structure term D from white's view, without the table.
int pawnStructure(const BitBoard* board, bool endgame, uint8_t* whiteFiles, uint8_t* blackFiles);

#endif
