// The pawn-structure term, for callers that need it without the pawn table.
// BitBoard::Evaluate is the whole evaluation; its square tables are in
// evaltables.h.
#ifndef QUORVATH_EVALUATE_H
#define QUORVATH_EVALUATE_H

#include <cstdint>

class BitBoard;

// The pawn-structure term D from white's view, without the table.
int pawnStructure(const BitBoard* board, bool endgame, uint8_t* whiteFiles, uint8_t* blackFiles);

#endif
