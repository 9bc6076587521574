// Leaf counts of the move tree, the standard check of a move generator.
#ifndef QUORVATH_PERFT_H
#define QUORVATH_PERFT_H

#include <cstdint>

class BitBoard;

// Leaves of the legal move tree of the given depth below the position.
// The board is changed during the call and restored before it returns.
uint64_t perft(BitBoard* board, int depth);

#endif
