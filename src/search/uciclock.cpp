#include "search/uciclock.h"

#include <algorithm>

namespace {

// Moves the rest of a game is assumed to last when no control is near.
constexpr int64_t kHorizonMoves = 50;
// Never more than this share of the clock on one move.
constexpr int64_t kLargestShareDivisor = 2;

}  // namespace

// The remaining time, plus the increments still to come, less the overhead of
// every move to come and two more in reserve, is shared out evenly. Charging
// the overhead per move to come keeps the clock above zero for any number of
// moves as long as the real loss per move is at most the overhead.
int32_t uciMoveBudget(const UciClock& c) {
  const int64_t overhead = std::max<int64_t>(c.overhead, 0);
  const int64_t left = std::min<int64_t>(c.timeLeft, INT32_MAX);
  const int64_t increment = std::clamp<int64_t>(c.increment, 0, INT32_MAX);
  const int64_t moves = c.movesToGo > 0 ? std::min(c.movesToGo, kHorizonMoves) : kHorizonMoves;
  const int64_t pool = left + increment * (moves - 1) - overhead * (moves + 2);
  if (pool <= 0 || left <= overhead) return 0;
  int64_t budget = pool / moves;
  // A ponder hit costs nothing: a little more for the moves that are searched.
  if (c.ponder) budget += budget / 4;
  budget = std::min(budget, (left - overhead) / kLargestShareDivisor);
  return static_cast<int32_t>(budget);
}
