// Random set-ups, impossible ones included (kings missing or doubled, the
// side not to move in check, pawns on the back ranks, odd en-passant and
// castling fields): the legal list must be exactly the generated moves that
// survive make / attacked / unmake, and every make and unmake must leave a
// board that passes its self-check. Two plies deep, so positions after a
// king was taken are covered too.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/bitboard.h"
#include "board/randomsetup.h"
#include "moves/movelist.h"
#include "moves/movetexts.h"
#include "moves/rules.h"

namespace {

bool moverLeftInCheck(BitBoard* b) {
  return b->sideToMove == WHITE ? attacked(b, 0, b->blackKingSquare) : attacked(b, 1, b->whiteKingSquare);
}

// The generated moves that playing finds legal, captures first, each group in
// generation order (the order of the legal list).
std::vector<std::string> playedLegal(BitBoard* b, const std::string& where) {
  std::vector<std::string> legal;
  const std::unique_ptr<BitBoard> before(new BitBoard(*b));
  for (MoveList* (*generate)(BitBoard*, const OrderingTables*, int) : {genCaps, genNonCaps}) {
    std::unique_ptr<MoveList> list(generate(b, nullptr, 0));
    std::vector<std::string> group;
    for (MoveNode* n = list->head; n; n = n->next) {
      b->MakeMove(n->move);
      EXPECT_TRUE(b->isConsistent()) << where << " after " << textOf(n->move);
      const bool legalMove = !moverLeftInCheck(b);
      b->UnmakeMove(n->move);
      EXPECT_TRUE(b->samePosition(*before)) << where << " after undoing " << textOf(n->move);
      if (legalMove) group.push_back(textOf(n->move));
    }
    // The list is a stack: its head is the last move generated.
    legal.insert(legal.end(), group.rbegin(), group.rend());
  }
  return legal;
}

// Compares the two ways of telling legality here and in every position one
// legal move away, down to the given depth.
void compareDown(BitBoard* b, int depth, const std::string& path) {
  const std::string where = describe(*b) + path;
  ASSERT_TRUE(b->isConsistent()) << where;
  std::unique_ptr<MoveList> legal(getLegalMoves(b));
  ASSERT_EQ(headOrder(legal.get()), playedLegal(b, where)) << where;
  if (depth <= 1) return;
  for (MoveNode* n = legal->head; n; n = n->next) {
    Move m(*n->move);
    m.captured = 0;
    b->MakeMove(&m);
    compareDown(b, depth - 1, path + " " + textOf(&m));
    b->UnmakeMove(&m);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(OddSetUps, LegalListMatchesPlayingEveryMove) {
  std::mt19937 rng(20261221);
  for (int i = 0; i < 400; ++i) {
    auto board = randomSetUp(rng);
    compareDown(board.get(), 2, "");
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// The black king takes the white king, which a set-up with white in check
// allows; white then has no king, so no king move of white's is generated or
// played, and all its other moves are legal.
TEST(OddSetUps, NoKingMovesFromATakenKing) {
  auto board = fenBoard("8/8/8/8/8/8/P2k4/4K3 b - - 0 1");
  ASSERT_TRUE(board);
  std::unique_ptr<MoveList> legal(getLegalMoves(board.get()));
  ASSERT_TRUE(holds(legal.get(), "d2e1"));
  Move take(D2, E1, 0, 0, BKING);
  board->MakeMove(&take);
  EXPECT_EQ(board->whiteKingSquare, 0);
  std::unique_ptr<MoveList> after(getLegalMoves(board.get()));
  EXPECT_EQ(headOrder(after.get()), (std::vector<std::string>{"a2a3", "a2a4"}));
  EXPECT_EQ(playedLegal(board.get(), "after d2e1"), headOrder(after.get()));
  board->UnmakeMove(&take);
  EXPECT_EQ(board->whiteKingSquare, E1);
}

}  // namespace
