// The time budget of a search, by think mode and clock.
#include <cstdint>

#include "search/searchfixture.h"

namespace {

class SearchBudget : public SearchFixture {
 protected:
  int32_t budget(ThinkMode mode, int centis, int movesEach, bool ownMove = true) {
    theSearch->newGame(game);
    for (int i = 0; i < 2 * movesEach; ++i) theSearch->gameMoves->Push(new Move());
    theSearch->thinkMode = mode;
    theSearch->timeLeft = centis;
    theSearch->computerSide = ownMove ? theSearch->board->sideToMove : 1 - theSearch->board->sideToMove;
    return xboardBudget(*theSearch, *theSearch->board);
  }
};

TEST_F(SearchBudget, ClockModeTable) {
  struct Case {
    int centis, movesEach;
    int32_t expected;
  } cases[] = {
      {30000, 0, 7500},
      {30000, 25, 30000 * 10 / 35},
      {30000, 19, 30000 * 10 / 21},
      {30000, 45, 30000},  // one tenth of the clock late in the game
      {6000, 0, 1500},
      {5999, 0, 1000},
      {3000, 0, 1000},
      {2999, 0, 500},
      {2000, 0, 500},
      // Below 20 seconds an eightieth of the clock, not the 500 ms floor, so a
      // long sudden-death endgame does not lose on time.
      {1999, 0, 249},
      {1000, 0, 125},
      {400, 0, 50},
      {0, 0, 0},
      // Any clock the commands can set: computed in 64 bits, at most a tenth
      // of what is left, and an overdrawn clock gets the smallest budget.
      {300000000, 0, 75000000},
      {INT32_MAX, 0, 536870911},
      {INT32_MAX, 45, INT32_MAX},
      {-100, 0, 0},
      {INT32_MIN, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(budget(ON_CLOCK, c.centis, c.movesEach), c.expected) << c.centis << " cs after " << c.movesEach;
}

TEST_F(SearchBudget, OtherModesAndSearchesWithoutLimit) {
  theSearch->moveMillis = 2000;
  EXPECT_EQ(budget(FIXED_TIME, 100, 0), 2000);
  theSearch->moveMillis = INT32_MIN;
  EXPECT_EQ(budget(FIXED_TIME, 100, 0), 0);
  theSearch->moveMillis = 2000;
  EXPECT_EQ(budget(FIXED_DEPTH, 100, 0), 10000000);
  EXPECT_EQ(budget(static_cast<ThinkMode>(7), 30000, 0), 10000000);
  EXPECT_EQ(budget(ON_CLOCK, 30000, 0, false), 10000000);  // pondering
  EXPECT_EQ(budget(ON_CLOCK, 30000, 0), 7500);
  theSearch->analyzing = true;
  EXPECT_EQ(xboardBudget(*theSearch, *theSearch->board), 10000000);
  theSearch->analyzing = false;
}

// Under "st" the budget is the move time; a clock sent by "time" (in
// centiseconds) only caps it, so xboard's "time" before every move of a
// fixed-time game leaves the move time as it is.
TEST_F(SearchBudget, FixedTimeIsCappedByAClockOnceOneIsSent) {
  struct Case {
    int32_t moveMillis;
    bool clockSent;
    int32_t centis;
    int32_t expected;
  } cases[] = {
      {5000, false, 100, 5000},        // no clock sent: the stale value is no limit
      {5000, true, 50000, 5000},       // a full clock leaves the move time
      {2000, true, 30, 300},           // 0.3 s left: never more than that
      {5000, true, 500, 5000},         // exactly what is left
      {5000, true, 499, 4990},
      {0, true, INT32_MAX, 0},         // "st 0" with a huge clock: the first iteration only
      {5000, true, 0, 0},
      {5000, true, -100, 0},           // overdrawn
      {INT32_MAX, true, INT32_MAX, INT32_MAX},
      {INT32_MIN, false, 100, 0},
  };
  for (const Case& c : cases) {
    theSearch->moveMillis = c.moveMillis;
    theSearch->newGame(game);
    theSearch->thinkMode = FIXED_TIME;
    theSearch->clockSent = c.clockSent;
    theSearch->timeLeft = c.centis;
    theSearch->computerSide = theSearch->board->sideToMove;
    EXPECT_EQ(xboardBudget(*theSearch, *theSearch->board), c.expected) << c.moveMillis << " ms, clock " << c.clockSent << " " << c.centis;
  }
}

// A depth limit below 1 still searches one iteration and gives a move.
TEST_F(SearchBudget, DepthBelowOneSearchesDepthOne) {
  for (int depth : {0, -1, INT32_MIN}) {
    theSearch->setDepth(depth);
    std::string out;
    Move best = search(depth, &out);
    EXPECT_EQ(theSearch->completedDepth, 1) << depth;
    EXPECT_TRUE(theSearch->searchFinished) << depth;
    EXPECT_NE(best.from, 0) << depth;
    EXPECT_EQ(out.rfind("1 ", 0), 0u) << depth << ": " << out;
  }
}

TEST_F(SearchBudget, GoSetsTheLimitAndSdRunsItsIterations) {
  theSearch->setDepth(3);
  std::string out;
  Move best = search(3, &out);
  EXPECT_EQ(theSearch->clock.limit, 10000000);
  EXPECT_EQ(theSearch->completedDepth, 3);
  EXPECT_TRUE(theSearch->searchFinished);
  EXPECT_NE(best.from, 0);

  theSearch->thinkMode = FIXED_TIME;
  theSearch->moveMillis = 2000;
  theSearch->computerSide = game->sideToMove;
  Move timed;
  ::testing::internal::CaptureStdout();
  { ThinkingLines thinking; theSearch->Go(&timed, game, xboardRequest(*theSearch, *game), &thinking); }
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(theSearch->clock.limit, 2000);
  EXPECT_TRUE(theSearch->clock.timeUp);
  EXPECT_FALSE(theSearch->searchFinished);
  EXPECT_NE(timed.from, 0);
}

// An overdrawn clock gives a move to play: the first iteration, which here
// takes more than 1024 searched moves, where the clock is first read, leaves
// its best root move so far when the clock cuts it off.
TEST_F(SearchBudget, AnOverdrawnClockStillGivesAMove) {
  setFen("r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1");
  theSearch->thinkMode = ON_CLOCK;
  theSearch->timeLeft = -100;
  theSearch->computerSide = game->sideToMove;
  Move best;
  ::testing::internal::CaptureStdout();
  { ThinkingLines thinking; theSearch->Go(&best, game, xboardRequest(*theSearch, *game), &thinking); }
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(theSearch->clock.limit, 0);
  EXPECT_TRUE(theSearch->clock.timeUp);
  EXPECT_NE(best.from, 0);
}

}  // namespace

// "-clock shared": the clock of "level" and "time" spends the increment and
// gets a soft limit; without it the request is the usual budget alone.
TEST_F(SearchBudget, SharedClockSpendsTheIncrement) {
  theSearch->thinkMode = ON_CLOCK;
  theSearch->timeLeft = 500;
  theSearch->levelMoves = 0;
  theSearch->levelIncrementCentis = 100;
  theSearch->computerSide = game->sideToMove;
  const SearchLimits usual = xboardRequest(*theSearch, *game);
  EXPECT_EQ(usual.moveMillis, clockBudget(500, 0));
  EXPECT_EQ(usual.softMillis, kNoTimeLimit);
  theSearch->sharedClock = true;
  const SearchLimits shared = xboardRequest(*theSearch, *game);
  theSearch->sharedClock = false;
  EXPECT_GT(shared.moveMillis, 4 * usual.moveMillis);
  EXPECT_LT(shared.moveMillis, 2500);
  EXPECT_LE(shared.softMillis, shared.moveMillis);
  EXPECT_GT(shared.softMillis, 0);
}
