// The static evaluation of a board, from the side to move's view, in its
// halves as the quiescence takes them, and the pawn-structure term for
// callers that need it without the pawn table. Its square tables are in
// board/evaltables.h, since the board keeps their sum.
#ifndef QUORVATH_EVALUATE_H
#define QUORVATH_EVALUATE_H

#include <cstdint>

class BitBoard;

// Material this far outside the window cannot be brought back by the
// positional terms, so they are not worth computing.
inline constexpr int kLazyMargin = 200;

// The whole evaluation: the material alone when it settles the window,
// else the positional score.
int evaluate(const BitBoard& b, short alpha, short beta);
// Its two halves: the score when no positional term is needed (drawn
// material, or material beyond the window's margin), false when one is; and
// the score with the terms.
bool materialScore(const BitBoard& b, short alpha, short beta, int& score);
int positionalEvaluate(const BitBoard& b);
// The board printout ("bd") with the whole evaluation on its "Eval:" line.
void printBoard(const BitBoard& b);

// The lazy half of materialScore on given figures (a position with
// at least five men): the material from the mover's view, and whether it
// stands as the score without the positional terms.
inline bool lazyMaterialScore(int16_t material, bool whiteToMove, short alpha, short beta, int& score) {
  const int m = whiteToMove ? material : -material;
  score = m;
  return m < alpha - kLazyMargin || m > beta + kLazyMargin;
}

// The positional evaluation from the side to move's view, except that a
// score of beta or more may come back as beta: enough for a node that stands
// pat there, and the last terms are then not computed.
int standPatScore(const BitBoard& b, int beta);

// The pawn-structure term D from white's view, without the table.
int pawnStructure(const BitBoard* board, bool endgame, uint8_t* whiteFiles, uint8_t* blackFiles);

#endif
