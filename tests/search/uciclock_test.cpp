// The UCI clock rule, played out over whole games: the clock never runs out
// when each move loses as much again as the move overhead outside the search.
#include <gtest/gtest.h>

#include "search/clock.h"

namespace {

struct Control {
  const char* name;
  int64_t base, increment;
  int64_t movesToGo;  // per control; 0 for sudden death
  int moves;
};

// The lowest the clock falls, each move costing its budget, plus up to one
// 1024-node clock check (some 2 ms), plus `lost` outside the search.
int64_t lowestClock(const Control& c, int64_t overhead, int64_t lost) {
  int64_t left = c.base, lowest = c.base;
  for (int move = 0; move < c.moves; ++move) {
    UciClock clock;
    clock.timeLeft = left;
    clock.increment = c.increment;
    clock.movesToGo = c.movesToGo ? c.movesToGo - move % c.movesToGo : 0;
    clock.overhead = overhead;
    const int32_t budget = uciMoveBudget(clock);
    EXPECT_GE(budget, 0);
    left -= budget + 2 + lost;
    lowest = std::min(lowest, left);
    left += c.increment;
    if (c.movesToGo && clock.movesToGo == 1) left += c.base;
  }
  return lowest;
}

TEST(UciClock, NeverLosesOnTimeWhenTheOverheadCoversTheLoss) {
  const Control controls[] = {
      {"1 s + 0.1 s", 1000, 100, 0, 200},
      {"10 s sudden death, 150 moves", 10000, 0, 0, 150},
      {"1 min sudden death, 250 moves", 60000, 0, 0, 250},
      {"40 moves in 10 s", 10000, 0, 40, 200},
      {"1 min + 1 s", 60000, 1000, 0, 200},
  };
  for (const Control& c : controls) {
    SCOPED_TRACE(c.name);
    EXPECT_GT(lowestClock(c, 30, 28), 0);
  }
}

TEST(UciClock, UsesTheIncrementAndSharesTheClock) {
  UciClock plain;
  plain.timeLeft = 60000;
  plain.overhead = 30;
  UciClock withIncrement = plain;
  withIncrement.increment = 1000;
  EXPECT_GT(uciMoveBudget(withIncrement), uciMoveBudget(plain) + 500);
  // The last move before a control may take much of the clock, never all.
  UciClock lastMove = plain;
  lastMove.movesToGo = 1;
  EXPECT_GT(uciMoveBudget(lastMove), 20000);
  EXPECT_LE(uciMoveBudget(lastMove), 30000);
  // An empty or overdrawn clock: only the first iteration.
  UciClock empty = plain;
  empty.timeLeft = -100;
  EXPECT_EQ(uciMoveBudget(empty), 0);
  empty.timeLeft = 20;
  EXPECT_EQ(uciMoveBudget(empty), 0);
  // Huge values do not overflow.
  UciClock huge = plain;
  huge.timeLeft = INT64_MAX;
  huge.increment = INT64_MAX;
  huge.movesToGo = INT64_MAX;
  EXPECT_GT(uciMoveBudget(huge), 0);
}

}  // namespace
