// What a front end asks of one search: made afresh for each search, read by
// the search and its clock only. Every limit given holds; the first one
// reached ends the search.
#ifndef QUORVATH_LIMITS_H
#define QUORVATH_LIMITS_H

#include <cstdint>
#include <vector>

#include "moves/orderingtables.h"
#include "search/clock.h"

// A root move as a front end names it.
struct RootMove {
  int8_t from, to, promotion;
};

struct SearchLimits {
  // The last iteration, 1 to kMaxPly - 1.
  int32_t depth = kMaxPly - 1;
  // Searched moves after which the search ends; 0 for no limit.
  int64_t nodes = 0;
  // The search ends once this many milliseconds have gone (hard limit)...
  int32_t moveMillis = kNoTimeLimit;
  // ...and starts no new iteration once this many have (soft limit).
  int32_t softMillis = kNoTimeLimit;
  // "go infinite": the result is held until a stop, whatever the depth.
  bool infinite = false;
  // The opening book may answer instead of a search.
  bool bookAllowed = false;
  // The front end answers every search with a move (UCI): a stop lets a
  // quick first iteration finish, and a first iteration cut off by a stop
  // leaves its best root move so far, as one cut off by a limit does.
  bool answerAlways = false;
  // The root moves to search ("go searchmoves"); empty for all of them.
  std::vector<RootMove> rootMoves;
  // The lines each iteration finds and reports (MultiPV), best first.
  int32_t lines = 1;
  // When the request was read: the clock counts from here.
  int64_t startMillis = nowMillis();

  static SearchLimits toDepth(int32_t d) {
    SearchLimits l;
    l.depth = d;
    return l;
  }
};

#endif
