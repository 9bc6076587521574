// The position keys. They are a fixed function of their seed, so they are
// built at compile time: a board can be keyed before anything else of the
// program exists, and no start-up order stands between the two.
#ifndef QUORVATH_KEYS_H
#define QUORVATH_KEYS_H

#include <cstdint>

// A code's key on a square, and its value in the board's placement sum.
struct PieceSquare {
  uint32_t key;
  int32_t placement;
};

struct KeyTable {
  // Rows are the board's squares (0..119), columns the piece codes.
  int32_t keys[120][14];
  // The same keys in a row of 128 squares for each code, each beside the
  // code's placement value on the square: make/unmake find a code's row once
  // and read both with the square's index.
  PieceSquare codeSquares[16][128];
};

// The one key table (keys.cpp), filled before main runs.
extern const KeyTable keyTable;

#endif
