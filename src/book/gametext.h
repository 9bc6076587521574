// The move words of a game file: PGN, or plain lines of moves with one game
// a line. Everything that is not a move is taken out here.
#ifndef QUORVATH_GAMETEXT_H
#define QUORVATH_GAMETEXT_H

#include <cstdio>
#include <string>

#include "board/bitboard.h"
#include "board/move.h"

class GameListener {
 public:
  virtual ~GameListener() = default;
  // One move word, stripped of its move number and its "+", "#", "!", "?" marks.
  virtual void move(const std::string& word) = 0;
  // The game so far is over; the next word begins another one.
  virtual void gameEnd() = 0;
  // The game's header holds a FEN tag: it does not start from the initial position.
  virtual void setUpTag() = 0;
};

// Reads the file to its end: tag pairs, comments ("{...}", ";" to the end of
// the line, "%" lines), variations, NAGs, move numbers and results are
// skipped. A game ends at its result, at the next tag pair after its moves,
// at the end of the file, and, when it has no move numbers, at the end of
// its line. False when the file could not be read to its end, or when one
// game runs on for more than 4 MiB of text (an endless file).
bool scanGames(FILE* file, GameListener& listener);

// The legal move of the board that a move word in standard notation names,
// or null; the caller owns it. Beyond the engine's move input, a pawn move
// may start from any own pawn of the file (after "bxc3", "c4" is c3-c4), a
// promotion may read "e8=Q" or "e8Q", and "+", "#", "!" and "?" marks are
// dropped.
Move* findGameMove(const std::string& word, BitBoard* board);

#endif
