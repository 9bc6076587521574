// What a search tells its front end, as data: each completed iteration and
// the end of the search. The front end formats it (thinking lines, ICS
// whispers, UCI info lines); the search itself prints nothing.
#ifndef QUORVATH_REPORT_H
#define QUORVATH_REPORT_H

#include <cstdint>

class Search;

// How far an iteration's score can be trusted.
enum class ScoreBound { kExact, kUpper, kLower };

class SearchListener {
 public:
  virtual ~SearchListener() = default;
  // On the search's thread, after each completed iteration: the search's
  // depth, nodes, elapsed time and line are those of that iteration.
  virtual void iteration(const Search& search, int16_t score, ScoreBound bound) = 0;
  // Once, when Go returns: the score of the last iteration searched (also
  // when cut short) and of the last completed one.
  virtual void finished(const Search&, int16_t /*score*/, int16_t /*bestScore*/) {}
};

#endif
