// Start values, the game record and the repetition count.
#include "search/searchfixture.h"

namespace {

// Checks the bookkeeping a Search keeps between searches: its start values, the list of game moves
// and the stack of position keys used to count repetitions. Moves made through play() grow the
// list and the stack together, and takeback() shrinks both while it restores the board. The tests
// work on theSearch and the fixture's game board, which must stay in step. newGame() and
// playSideToMove() are checked for what they reset as much as for what they keep.
class SearchRecord : public SearchFixture {};

TEST_F(SearchRecord, FreshSearchStartValues) {
  // A local object, because theSearch may carry settings that newGame() keeps.
  Search s;
  EXPECT_EQ(s.computerSide, BLACK);
  EXPECT_EQ(s.maxDepth, 31);
  EXPECT_EQ(s.timeLeft, 30000);
  EXPECT_EQ(s.moveMillis, 30000);
  EXPECT_EQ(s.levelCentis, 30000);
  EXPECT_EQ(s.thinkMode, ON_CLOCK);
  EXPECT_TRUE(s.ponderEnabled);
  EXPECT_TRUE(s.gameMoves->Empty());
  EXPECT_EQ(s.repeatCount, 0);
  EXPECT_EQ(s.stopScoreHigh, kMateBound);
  EXPECT_EQ(s.stopScoreLow, -kMateBound);
  EXPECT_EQ(s.board->sideToMove, 1);
  EXPECT_EQ(s.board->getSquare(E1), WKING);
  for (int i = 0; i < 32; ++i) {
    // The OR is zero only if all three entries are zero.
    EXPECT_EQ(s.ordering.killer1From[i] | s.ordering.killer2To[i] | s.ordering.killer3From[i], 0);
    EXPECT_EQ(s.pv[i][0].from | s.pv[31][i].to, 0);
  }
  for (int from = 0; from < 120; ++from)
    for (int to = 0; to < 120; ++to) ASSERT_EQ(s.ordering.history[from][to], 0);
}

TEST_F(SearchRecord, TakebackAfterNewGameIsRefused) {
  EXPECT_FALSE(theSearch->takeback(game));
  EXPECT_EQ(theSearch->repeatCount, 0);
}

TEST_F(SearchRecord, MakeMoveThenTakebackRestoresEverything) {
  BitBoard* before = new BitBoard(*game);
  play("e2e4");
  EXPECT_EQ(theSearch->repeatCount, 1);
  // The stack holds the key reached after each move, so the start position itself has no entry.
  EXPECT_EQ(theSearch->repeatStack[0], game->hashKey);
  EXPECT_EQ(theSearch->gameMoves->count, 1);
  theSearch->stopScoreHigh = 29000;
  EXPECT_TRUE(theSearch->takeback(game));
  EXPECT_TRUE(game->samePosition(*before));
  EXPECT_TRUE(theSearch->gameMoves->Empty());
  EXPECT_EQ(theSearch->repeatCount, 0);
  // Taking a move back also undoes a stop score raised by a mate found earlier.
  EXPECT_EQ(theSearch->stopScoreHigh, 20000);
  delete before;
}

TEST_F(SearchRecord, NewGameResetsTheGameButKeepsSettingsAndKillers) {
  theSearch->setDepth(5);
  theSearch->levelCentis = 30000;
  theSearch->timeLeft = 1234;
  theSearch->ordering.killer1From[3] = 12;
  theSearch->ordering.history[13][29] = 7;
  theSearch->force = true;
  theSearch->computerSide = 1;
  play("e2e4 e7e5");
  theSearch->newGame(game);
  EXPECT_EQ(theSearch->maxDepth, 5);
  EXPECT_EQ(theSearch->thinkMode, FIXED_DEPTH);
  EXPECT_EQ(theSearch->timeLeft, 30000);
  EXPECT_EQ(theSearch->ordering.killer1From[3], 12);
  EXPECT_EQ(theSearch->ordering.history[13][29], 0);
  EXPECT_FALSE(theSearch->force);
  EXPECT_EQ(theSearch->computerSide, 0);
  EXPECT_EQ(theSearch->repeatCount, 0);
  EXPECT_TRUE(theSearch->gameMoves->Empty());
  EXPECT_EQ(game->plyCount, 0);
  EXPECT_EQ(game->getSquare(E2), WPAWN);
  // newGame() keeps killers, so the planted one is removed by hand before it can order moves in a
  // later search.
  theSearch->ordering.killer1From[3] = 0;
}

// The last key pushed is the current position and does not count itself. In A B A B A the earlier
// matches lie two and four entries back: a counter of 3 still reaches both, 2 reaches only the
// nearer. A counter larger than the stack, such as 40, must stop at the bottom entry.
TEST_F(SearchRecord, CountRepetitionsLooksBackOverTheReversibleStretch) {
  const uint32_t A = 0xA, B = 0xB;
  struct Case {
    std::vector<uint32_t> keys;
    int fifty;
    int expected;
  } cases[] = {
      {{A, B, A, B, A}, 3, 2},
      {{A, B, A, B, A}, 40, 2},
      {{A, B, A, B, A}, 2, 1},
      {{A, B, A, B, A}, 0, 0},
      {{A}, 50, 0},
      {{}, 50, 0},
  };
  for (const Case& c : cases) {
    theSearch->repeatCount = 0;
    for (uint32_t k : c.keys) theSearch->pushRepeat(k);
    EXPECT_EQ(theSearch->countRepetitions(c.fifty), c.expected) << "fifty " << c.fifty << " keys " << c.keys.size();
  }
  // The last case left the stack empty, so these pops must not take the count below zero.
  theSearch->popRepeat();
  theSearch->popRepeat();
  EXPECT_EQ(theSearch->repeatCount, 0);
}

// A game far longer than the stack's first size, then a search on top of it.
TEST_F(SearchRecord, GameOfMoreThanAThousandPlies) {
  BitBoard* start = new BitBoard(*game);
  for (int i = 0; i < 300; ++i) play("g1f3 g8f6 f3g1 f6g8");
  EXPECT_EQ(theSearch->repeatCount, 1200);
  EXPECT_GE(theSearch->repeatStack.size(), 1200u);
  // Each round of four plies ends in the start position, giving 300 entries with its key; the last
  // is the current one, which leaves 299.
  EXPECT_EQ(theSearch->countRepetitions(game->fiftyCounter), 299);
  Move best = search(3);
  EXPECT_NE(best.from, 0);
  EXPECT_EQ(theSearch->repeatCount, 1200);
  for (int i = 0; i < 1200; ++i) ASSERT_TRUE(theSearch->takeback(game));
  EXPECT_FALSE(theSearch->takeback(game));
  EXPECT_TRUE(game->samePosition(*start));
  delete start;
}

TEST_F(SearchRecord, PlaySideToMoveHandsTheMoveToTheEngine) {
  theSearch->force = true;
  theSearch->stopScoreLow = -25000;
  play("e2e4");
  theSearch->playSideToMove(game);
  // After e2e4 Black is to move, and 0 is Black.
  EXPECT_EQ(theSearch->computerSide, 0);
  EXPECT_FALSE(theSearch->force);
  EXPECT_EQ(theSearch->stopScoreLow, -20000);
}

}  // namespace
