// The UCI clock rule, played out over whole games: the clock never runs out
// when each move loses outside the search no more than its overhead and the
// increment pays for that, nor in long sudden-death games with the small
// losses of a real GUI.
#include <gtest/gtest.h>

#include <random>

#include "search/clock.h"

namespace {

struct Control {
  const char* name;
  ClockControl clock;
};

// The lowest the clock falls, each move costing its budget, plus up to one
// 1024-node clock check (some 2 ms), plus `lost` outside the search.
int64_t lowestClock(const Control& c, int64_t overhead, int64_t lost) {
  return playClockGame(c.clock, overhead, 2 + lost, [](const UciClock& clock) {
           const int32_t budget = uciMoveBudget(clock);
           EXPECT_GE(budget, 0);
           return budget;
         }).lowestClock;
}

TEST(UciClock, NeverLosesOnTimeWhenTheOverheadCoversTheLoss) {
  const Control withIncrement[] = {
      {"1 s + 0.1 s", 1000, 100, 0, 200},
      {"1 min + 1 s", 60000, 1000, 0, 200},
  };
  for (const Control& c : withIncrement) {
    SCOPED_TRACE(c.name);
    EXPECT_GT(lowestClock(c, 30, 28), 0);
  }
  const Control suddenDeath[] = {
      {"10 s sudden death, 150 moves", 10000, 0, 0, 150},
      {"1 min sudden death, 200 moves", 60000, 0, 0, 200},
      {"40 moves in 10 s", 10000, 0, 40, 200},
  };
  for (const Control& c : suddenDeath) {
    SCOPED_TRACE(c.name);
    EXPECT_GT(lowestClock(c, 30, 3), 0);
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

// A whole game on uciMoveTime: each move takes its soft limit and a random
// part of the rest up to its hard limit (worst: all of it), then loses
// `lost` outside the search.
ClockGame playGame(const ClockControl& c, int64_t overhead, int64_t lost, bool worst, unsigned seed) {
  std::mt19937 random(seed);
  return playClockGame(c, overhead, lost, [&](const UciClock& clock) {
    const MoveTime t = uciMoveTime(clock);
    const int64_t span = t.hardMillis - t.softMillis;
    return worst ? t.hardMillis : t.softMillis + static_cast<int64_t>(random() % (span + 1));
  });
}

TEST(UciMoveTime, GamesNeverRunOutAndSpendTheIncrement) {
  // Each with the default overhead where the increment pays for what is
  // lost; otherwise with a real GUI's loss of a few milliseconds. (30 ms
  // lost on each move against a 10 ms increment empties a 1 s clock in 50
  // moves whatever the budget.)
  const struct {
    Control control;
    int64_t overhead, lost;
  } games[] = {
      {{"1 s + 10 ms", 1000, 10, 0, 150}, 10, 10},      {{"2 s + 20 ms", 2000, 20, 0, 150}, 30, 5},
      {{"10 s + 100 ms", 10000, 100, 0, 150}, 30, 30}, {{"1 min sudden death", 60000, 0, 0, 150}, 30, 5},
      {{"40 moves in 10 s", 10000, 0, 40, 150}, 30, 10},
  };
  for (const auto& g : games) {
    const ClockControl& c = g.control.clock;
    // What the search could have had over the game: the clock and the
    // increments, less what was lost.
    const int64_t spendable = c.base + c.moves * (c.increment - g.lost);
    for (unsigned seed = 0; seed < 4; ++seed) {
      const bool worst = seed == 0;
      SCOPED_TRACE(std::string(g.control.name) + (worst ? ", every move to its hard limit" : ", seed " + std::to_string(seed)));
      const ClockGame r = playGame(c, g.overhead, g.lost, worst, seed);
      EXPECT_EQ(r.flaggedAt, 0);
      if (c.increment > 0) {
        EXPECT_GT(2 * r.searched, spendable);
        EXPECT_LT(3 * r.finalClock, c.base);
      }
    }
  }
}

TEST(UciMoveTime, StaysWithinTheClockAfterTheOverhead) {
  // Tiny, empty, overdrawn and ordinary clocks: the search always has time
  // to answer after this move's overhead, and the soft limit comes first.
  for (int64_t left : {INT64_MIN, int64_t{-5}, int64_t{0}, int64_t{5}, int64_t{31}, int64_t{50}, int64_t{300},
                       int64_t{2000}, int64_t{60000}})
    for (int64_t increment : {0, 10, 100, 1000})
      for (int64_t movesToGo : {0, 1, 2, 40})
        for (int64_t overhead : {0, 30, 1000})
          for (bool ponder : {false, true}) {
            UciClock c;
            c.timeLeft = left;
            c.increment = increment;
            c.movesToGo = movesToGo;
            c.overhead = overhead;
            c.ponder = ponder;
            const MoveTime t = uciMoveTime(c);
            SCOPED_TRACE(std::to_string(left) + " ms, +" + std::to_string(increment) + ", " + std::to_string(movesToGo) +
                         " to go, overhead " + std::to_string(overhead));
            EXPECT_GE(t.softMillis, 0);
            EXPECT_LE(t.softMillis, t.hardMillis);
            EXPECT_LE(t.hardMillis, std::max<int64_t>(left / 2 - overhead / 2, 0));
            EXPECT_EQ(uciMoveBudget(c), t.hardMillis);
          }
}

TEST(UciMoveTime, ChargesTheOverheadOnceWhenTheIncrementPaysForIt) {
  UciClock c;
  c.timeLeft = 60000;
  c.increment = 1000;
  c.overhead = 0;
  const MoveTime free = uciMoveTime(c);
  c.overhead = 100;
  const MoveTime charged = uciMoveTime(c);
  EXPECT_LT(charged.hardMillis, free.hardMillis);
  EXPECT_GE(charged.hardMillis, free.hardMillis - 100);
}

TEST(UciMoveTime, SharedClockReadsXboardFigures) {
  // "level 40 5 0", "time 30000": the control's last move may take much of
  // the clock, the first of the next control a fortieth as its share.
  const MoveTime last = sharedClockMoveTime(30000, 0, 40, 39, 30);
  const MoveTime first = sharedClockMoveTime(30000, 0, 40, 40, 30);
  EXPECT_GT(last.hardMillis, 100000);
  EXPECT_LT(first.softMillis, 300000 / 40);
  EXPECT_LE(first.hardMillis, 2 * 300000 / 40);
  // "level 0 2 12": two minutes and 12 s a move, as UCI would give it.
  UciClock uci;
  uci.timeLeft = 120000;
  uci.increment = 12000;
  uci.overhead = 30;
  const MoveTime increment = sharedClockMoveTime(12000, 12, 0, 7, 30);
  EXPECT_EQ(increment.hardMillis, uciMoveTime(uci).hardMillis);
  EXPECT_EQ(increment.softMillis, uciMoveTime(uci).softMillis);
  EXPECT_EQ(sharedClockMoveTime(-50, 0, 0, 3, 30).hardMillis, 0);
}

}  // namespace
