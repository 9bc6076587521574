// The shortcuts of the hot paths against the plain way they stand in for:
// picking moves from a score array or a kept pick against walking the list,
// the one-line legality test against a full attack test, and make/unmake of
// records that do not fit the board against setting the squares one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "board/bitboard.h"
#include "board/boardsetup.h"
#include "positions/chessreader.h"
#include "moves/move.h"
#include "moves/movelist.h"
#include "moves/rules.h"
#include "search/search.h"
#include "search/legality.h"
#include "search/movepick.h"

namespace {

// The origin squares in the order a plain walk picks them: the first node of
// the highest score trades places with the head, then the head goes.
std::vector<int> walkOrder(std::vector<int> scores) {
  std::vector<int> from;  // head first: the last pushed stands first
  for (size_t i = scores.size(); i-- > 0;) from.push_back(static_cast<int>(i) + 1);
  std::reverse(scores.begin(), scores.end());
  std::vector<int> order;
  while (!scores.empty()) {
    size_t best = 0;
    for (size_t i = 1; i < scores.size(); ++i)
      if (scores[i] > scores[best]) best = i;
    order.push_back(from[best]);
    from[best] = from[0];
    scores[best] = scores[0];
    from.erase(from.begin());
    scores.erase(scores.begin());
  }
  return order;
}

std::unique_ptr<MoveList> scoredList(const std::vector<int>& scores) {
  auto list = std::make_unique<MoveList>();
  for (size_t i = 0; i < scores.size(); ++i)
    list->PushScored(new Move(static_cast<int8_t>(i + 1), 20, 0, 0, WPAWN), scores[i]);
  return list;
}

const std::vector<std::vector<int>> kScoreLists = {
    {7},
    {3, 3, 3, 3},
    {5, 9, 1, 9, 3},
    {1, 2, 3, 4, 5, 6, 7, 8},
    {8, 7, 6, 5, 4, 3, 2, 1},
    {0, 100000, 1500, 1500, 0, -300, 1300, 100000, 4, 4},
    {2, 9, 2, 9, 2, 9, 2, 9, 2, 9, 1, 1, 1},
};

TEST(FastPathPicks, KeptPickAndScoreArrayFollowTheListWalk) {
  for (const auto& scores : kScoreLists) {
    const std::vector<int> expected = walkOrder(scores);
    auto kept = scoredList(scores);
    auto arrayed = scoredList(scores);
    MovePicker picker(*theSearch, arrayed.get());
    for (size_t i = 0; i < expected.size(); ++i) {
      Move* a = theSearch->selectMove(kept.get());
      Move* b = picker.next();
      ASSERT_TRUE(a && b);
      EXPECT_EQ(a->from, expected[i]) << "pick " << i << " of list " << scores.size();
      EXPECT_EQ(b->from, expected[i]) << "pick " << i << " of list " << scores.size();
      delete a;
      delete b;
    }
    EXPECT_EQ(theSearch->selectMove(kept.get()), nullptr);
    EXPECT_EQ(picker.next(), nullptr);
  }
}

// A score changed after an unscored push must not be overruled by a pick
// kept from earlier pushes.
TEST(FastPathPicks, ScoresSetAfterPushAreHonoured) {
  MoveList list;
  list.PushScored(new Move(1, 20, 0, 0, WPAWN), 50);
  list.Push(new Move(2, 20, 0, 0, WPAWN));
  list.head->score = 80;
  Move* m = theSearch->selectMove(&list);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->from, 2);
  delete m;
}

// Every pseudo-legal move of positions with pins, discovered checks, checks
// and en passant along a rank.
TEST(FastPathLegality, OneLineTestAgreesWithTheFullAttackTest) {
  const char* fens[] = {
      "4k3/8/8/8/1b6/8/3N4/4K3 w - - 0 1",          // knight pinned on the diagonal
      "4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 1",          // bishop pinned on the file
      "4k3/8/8/KPp4r/8/8/8/8 w - c6 0 1",           // en passant opens the rank
      "6q1/8/8/3pP3/8/8/K7/4k3 w - d6 0 1",         // en passant opens a diagonal
      "4k3/8/8/8/8/8/3q4/4K3 w - - 0 1",            // in check
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
      "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
  };
  for (const char* fen : fens) {
    for (uint8_t side : {WHITE, BLACK}) {
      BitBoard board;
      ASSERT_TRUE(setupFromFen(&board, fen)) << fen;
      board.sideToMove = side;
      const bool inCheck = kingAttacked(&board, side);
      MoveList* lists[2] = {genCaps(&board, 0), genNonCaps(&board, 0)};
      for (MoveList* list : lists) {
        for (MoveNode* n = list->head; n; n = n->next) {
          board.MakeMove(n->move);
          EXPECT_EQ(leftKingAttacked(&board, side, n->move, inCheck), kingAttacked(&board, side))
              << fen << " move " << (int)n->move->from << "-" << (int)n->move->to;
          board.UnmakeMove(n->move);
        }
        delete list;
      }
    }
  }
}

// Records that do not fit the board are played square by square: the board
// ends as setSquare leaves it, and taking the record back likewise. Debug
// builds check the board after every move, so the records that leave it
// inconsistent are tried in the other builds only.
TEST(FastPathMakeMove, RecordsThatDoNotFitAreSetSquareBySquare) {
  struct Case {
    const char* name;
    int8_t from, to, piece, promotion;
  };
  const Case cases[] = {
      {"promotion into the other colour", A7, A8, WPAWN, BQUEEN},
      {"origin and target alike", G1, G1, WKNIGHT, 0},
#ifndef QUORVATH_CHECK_BOARD
      {"empty origin", E3, E4, WPAWN, 0},
      {"wrong piece named", G1, F3, WBISHOP, 0},
#endif
  };
  for (const Case& c : cases) {
    auto board = boardWith({{E1, WKING}, {G1, WKNIGHT}, {A7, WPAWN}, {E8, BKING}, {F3, BPAWN}});
    auto expected = std::make_unique<BitBoard>(*board);
    const int8_t victim = expected->getSquare(c.to);
    expected->setSquare(c.to, c.promotion ? c.promotion : c.piece);
    expected->setSquare(c.from, EMPTY);
    Move m(c.from, c.to, c.promotion, 0, c.piece);
    board->MakeMove(&m);
    for (int8_t s = 1; s <= 64; ++s) EXPECT_EQ(board->getSquare(s), expected->getSquare(s)) << c.name << " square " << (int)s;
    EXPECT_EQ(board->whitePieceCount, expected->whitePieceCount) << c.name;
    EXPECT_EQ(board->blackPieceCount, expected->blackPieceCount) << c.name;
    EXPECT_EQ(board->totalPieces, expected->totalPieces) << c.name;
    EXPECT_EQ(m.captured, victim) << c.name;

    expected->setSquare(c.from, c.piece);
    expected->setSquare(c.to, victim);
    board->UnmakeMove(&m);
    for (int8_t s = 1; s <= 64; ++s) EXPECT_EQ(board->getSquare(s), expected->getSquare(s)) << c.name << " back, square " << (int)s;
    EXPECT_EQ(board->totalPieces, expected->totalPieces) << c.name;
  }
}

}  // namespace
