// The shortened legality tests after a move (one line; none at all off the
// watched rays) against the full attack test.
#include <gtest/gtest.h>

#include "board/bitboard.h"
#include "moves/movelist.h"
#include "moves/rules.h"
#include "positions/chessreader.h"
#include "search/legality.h"

namespace {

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
      "8/8/8/8/8/2k5/8/R3K2R w KQ - 0 1",            // no slider of the other side at all
      "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
  };
  for (const char* fen : fens) {
    for (uint8_t side : {WHITE, BLACK}) {
      BitBoard board;
      ASSERT_TRUE(setupFromFen(&board, fen)) << fen;
      board.sideToMove = side;
      const bool inCheck = kingAttacked(&board, side);
      const KingWatch watch(&board, side);
      EXPECT_EQ(watch.inCheck(), inCheck) << fen;
      MoveList* lists[2] = {genCaps(&board, nullptr, 0), genNonCaps(&board, nullptr, 0)};
      for (MoveList* list : lists) {
        for (MoveNode* n = list->head; n; n = n->next) {
          board.MakeMove(n->move);
          const bool attackedAfter = kingAttacked(&board, side);
          EXPECT_EQ(leftKingAttacked(&board, side, n->move, inCheck), attackedAfter)
              << fen << " move " << (int)n->move->from << "-" << (int)n->move->to;
          EXPECT_EQ(watch.leftKingAttacked(&board, side, n->move, watch.needsTest(n->move)), attackedAfter)
              << fen << " move " << (int)n->move->from << "-" << (int)n->move->to << " watched";
          board.UnmakeMove(n->move);
        }
        delete list;
      }
    }
  }
}

}  // namespace
