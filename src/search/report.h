// What a search tells its front end, as data: each completed iteration and
// the end of the search. The front end formats it (thinking lines, ICS
// whispers, UCI info lines); the search itself prints nothing.
#ifndef QUORVATH_REPORT_H
#define QUORVATH_REPORT_H

#include <cstdint>
#include <vector>

#include "board/move.h"

class Search;

// How far an iteration's score can be trusted.
enum class ScoreBound { kExact, kUpper, kLower };

// One of the lines of an iteration that asked for several.
struct RootLine {
  int16_t score;
  ScoreBound bound;
  std::vector<Move> moves;
};

class SearchListener {
 public:
  virtual ~SearchListener() = default;
  // On the search's thread, after each completed iteration: the search's
  // depth, nodes, elapsed time and line are those of that iteration.
  virtual void iteration(const Search& search, int16_t score, ScoreBound bound) = 0;
  // Instead of iteration() when the request asked for several lines: the
  // completed iteration's lines, best first (fewer when the root has fewer
  // moves or a limit cut the later ones short). The search's line is the
  // first one's.
  virtual void lines(const Search& search, const std::vector<RootLine>& lines) {
    iteration(search, lines.front().score, lines.front().bound);
  }
  // Once, when Go returns: the score of the last iteration searched (also
  // when cut short) and of the last completed one.
  virtual void finished(const Search&, int16_t /*score*/, int16_t /*bestScore*/) {}
};

#endif
