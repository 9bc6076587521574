// Single alfabeta nodes on the private board: mate and stalemate scores, the
// stores, the null move and the reduced-depth search.
#include <optional>

#include "eval/evaluate.h"
#include "search/searchfixture.h"

namespace {

const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

class SearchTree : public SearchFixture {
 protected:
  BitBoard* b = nullptr;

  // The private board at the given ply of an iteration of the given depth.
  void node(const char* fen, int ply, int depth) {
    b = theSearch->board;
    ASSERT_TRUE(setupFromFen(b, fen)) << fen;
    theHash->clear();
    theSearch->ply = static_cast<int8_t>(ply);
    theSearch->depth = static_cast<int8_t>(depth);
    theSearch->nodes = 0;
    theSearch->abortSearch = false;
    theSearch->nullMoveActive = false;
    theSearch->clock.limit = 10000000;
    theSearch->clock.start();
  }

  // The node's entry, or none.
  std::optional<HashEntry> entry() const {
    const HashEntry e = theHash->table[b->hashKey & theHash->mask].load();
    if (e.key == b->hashKey && e.depthLeft > 0) return e;
    return std::nullopt;
  }

  int16_t run(int16_t alpha, int16_t beta, bool nullFlag = false) {
    BitBoard* before = new BitBoard(*b);
    const int8_t ply = theSearch->ply;
    const int count = theSearch->repeatCount;
    const int16_t v = theSearch->alfabeta(alpha, beta, 1, nullFlag);
    EXPECT_EQ(theSearch->ply, ply);
    EXPECT_EQ(theSearch->repeatCount, count);
    EXPECT_TRUE(b->samePosition(*before));
    delete before;
    return v;
  }
};

TEST_F(SearchTree, MatedNodeScoresPlyMinusMate) {
  node("R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", 3, 5);
  EXPECT_EQ(run(-30000, 30000), 3 - 30000);
  EXPECT_FALSE(entry());
}

TEST_F(SearchTree, StalemateScoresZeroAndStoresNothing) {
  node("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 2, 4);
  EXPECT_EQ(run(-500, 500), 0);
  EXPECT_FALSE(entry());
}

// Mate at ply 3 seen from ply 2 is 30000 - 3, stored relative to the node
// (one ply away) with the full iteration depth.
TEST_F(SearchTree, MateScoreIsStoredRelativeToTheNode) {
  node("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 2, 4);
  EXPECT_EQ(run(-30000, 30000), 30000 - 3);
  const std::optional<HashEntry> e = entry();
  ASSERT_TRUE(e);
  EXPECT_EQ(e->bound, EXACT);
  EXPECT_EQ(e->score, 30000 - 2);
  EXPECT_EQ(e->depthLeft, 4);
  EXPECT_EQ(e->moveFrom, A1);
  EXPECT_EQ(e->moveTo, A8);
}

TEST_F(SearchTree, FailHighStoresAClampedLowerBound) {
  node("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 2, 4);
  EXPECT_EQ(run(-100, 25000), 25000);
  const std::optional<HashEntry> e = entry();
  ASSERT_TRUE(e);
  EXPECT_EQ(e->bound, LOWER);
  EXPECT_EQ(e->score, 2000);
  EXPECT_EQ(e->depthLeft, 2);
}

// A null move that fails high ends the node with an entry that has no move;
// without the null move the node's own cut-off move is stored.
TEST_F(SearchTree, NullMoveConditions) {
  struct Case {
    const char* fen;
    int ply;
    bool nullFlag;
    bool expectNull;
    const char* why;
  } cases[] = {
      {"4k3/8/8/8/8/8/PP6/R2QK2R w - - 0 1", 2, false, true, "six men"},
      {"4k3/8/8/8/8/8/P7/R2QK2R w - - 0 1", 2, false, false, "five men"},
      {"4k3/8/8/8/8/8/PP6/R2QK2R w - - 0 1", 1, false, false, "ply 1"},
      {"4k3/8/8/8/8/8/PP6/R2QK2R w - - 0 1", 2, true, false, "after a null move"},
      {"4k3/8/8/8/8/8/PP2r3/R2QK2R w - - 0 1", 2, false, false, "in check"},
  };
  for (const Case& c : cases) {
    node(c.fen, c.ply, c.ply + 3);
    EXPECT_EQ(run(-100, 100, c.nullFlag), 100) << c.why;
    const std::optional<HashEntry> e = entry();
    ASSERT_TRUE(e) << c.why;
    EXPECT_EQ(e->bound, LOWER) << c.why;
    EXPECT_EQ(e->moveFrom == 0 && e->moveTo == 0, c.expectNull) << c.why;
  }
}

// Every child of the start position is answered from the table, so the only
// extra nodes are those of the reduced-depth search.
TEST_F(SearchTree, ReducedDepthSearchFromRemainingFourWithoutHashMove) {
  struct Case {
    int ply, depth;
    uint32_t ownEntry;  // bound of an entry for the node itself, or 99 for none
    bool expectIid;
    const char* why;
  } cases[] = {
      {1, 5, 99, true, "remaining 4"},
      {1, 4, 99, false, "remaining 3"},
      {1, 5, UPPER, false, "hash move"},
      {2, 6, NULL_FAILED, false, "null move failed here before"},
  };
  for (const Case& c : cases) {
    node(kStart, c.ply, c.depth);
    MoveList* legal = getLegalMoves(b);
    const int moves = legal->count;
    for (MoveNode* n = legal->head; n; n = n->next) {
      b->MakeMove(n->move);
      theHash->Insert(b, 20, 0, 0, 0, 0, EXACT);
      b->UnmakeMove(n->move);
    }
    delete legal;
    if (c.ownEntry == UPPER) theHash->Insert(b, 1, 0, 1, E2, E4, UPPER);
    if (c.ownEntry == NULL_FAILED) theHash->Insert(b, 20, 0, 1, 0, 0, NULL_FAILED);
    run(-100, 100, true);
    if (c.expectIid)
      EXPECT_GT(theSearch->nodes, moves) << c.why;
    else
      EXPECT_EQ(theSearch->nodes, moves) << c.why;
  }
}

TEST_F(SearchTree, QuiescenceStandsPatWithoutCaptures) {
  node("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", 3, 3);
  const int stand = evaluate(*b, -30000, 30000);
  // Below alpha, no capture: the evaluation itself comes back.
  const int16_t low = static_cast<int16_t>(stand + 50), high = static_cast<int16_t>(stand + 100);
  EXPECT_EQ(theSearch->quiesence(low, high), evaluate(*b, low, high));
  // Equal to beta: beta, without generating anything.
  EXPECT_EQ(theSearch->quiesence(static_cast<int16_t>(stand - 100), static_cast<int16_t>(stand)), stand);
  EXPECT_EQ(theSearch->nodes, 0);
}

// Ply 32 has no generator slots: the evaluation is all the node gives.
TEST_F(SearchTree, QuiescenceAtPly32OnlyEvaluates) {
  node("4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", 32, 31);
  const int stand = evaluate(*b, -30000, 30000);
  EXPECT_EQ(theSearch->quiesence(-30000, 30000), stand);
  EXPECT_EQ(theSearch->nodes, 0);
}

// The first iteration too: a limit must be able to end every iteration.
TEST_F(SearchTree, ClockIsReadEvery1024NodesUnlessPondering) {
  node(kStart, 0, 1);
  theSearch->clock.limit = -1;
  theSearch->nodes = 1023;
  EXPECT_FALSE(theSearch->boundaryAbort());
  theSearch->nodes = 1024;
  theSearch->pondering = true;
  EXPECT_FALSE(theSearch->boundaryAbort());
  theSearch->pondering = false;
  EXPECT_TRUE(theSearch->boundaryAbort());
  EXPECT_TRUE(theSearch->clock.timeUp);
  EXPECT_TRUE(theSearch->abortSearch);
  theSearch->abortSearch = false;
  theSearch->clock.timeUp = false;
  theSearch->nodes = 5;
  theSearch->depth = 2;
  theSearch->stopRequest = true;
  EXPECT_TRUE(theSearch->boundaryAbort());
  EXPECT_TRUE(theSearch->abortSearch);
  EXPECT_FALSE(theSearch->clock.timeUp);
}

}  // namespace
