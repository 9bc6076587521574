// The xboard side's half of a search: the request its settings make, the
// book's turn, the thinking lines and ICS whispers it prints, and the
// result lines of a game that has ended.
#ifndef QUORVATH_XBOARDSEARCH_H
#define QUORVATH_XBOARDSEARCH_H

#include <string>

#include "search/search.h"

class OpeningBook;

// The budget in milliseconds of the search about to start, by think mode
// and clock; no limit for analysis and pondering.
int32_t xboardBudget(const Search& s, const BitBoard& game);

// The request of the search about to start on the game board.
SearchLimits xboardRequest(const Search& s, const BitBoard& game);

// A book move for the request, or null: only a request that allows the
// book asks it. The caller owns the move.
Move* bookAnswer(OpeningBook& book, BitBoard* board, const SearchLimits& limits);

// The thinking line of a completed iteration, newline included, and the
// text that ends its ICS whisper.
void iterationTexts(const Search& s, int16_t score, std::string& line, std::string& info);

// Prints a thinking line for each iteration and, in ICS mode, the whisper
// after a search of the engine's own move.
class ThinkingLines : public SearchListener {
 public:
  void iteration(const Search& s, int16_t score, ScoreBound bound) override;
  void finished(const Search& s, int16_t score, int16_t bestScore) override;

 private:
  std::string info_;
};

// Prints the result line of a game that has ended; true when it has.
bool announceGameEnd(GameEnd end);

#endif
