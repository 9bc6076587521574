// The move words of a game file: PGN, or plain lines of moves with one game
// a line. Everything that is not a move is taken out here.
#ifndef QUORVATH_GAMETEXT_H
#define QUORVATH_GAMETEXT_H

#include <cstdio>
#include <string>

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
// its line. False when the file could not be read to its end.
bool scanGames(FILE* file, GameListener& listener);

#endif
