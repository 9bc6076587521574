// Random set-ups, impossible ones included (kings missing or doubled, the
// side not to move in check, pawns on the back ranks, odd en-passant and
// castling fields): the legal list must be exactly the generated moves that
// survive make / attacked / unmake, and every make and unmake must leave a
// board that passes its self-check. Two plies deep, so positions after a
// king was taken are covered too.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bitboard.h"
#include "movelist.h"
#include "movetexts.h"
#include "rules.h"

namespace {

// Rank 8 first, '.' for an empty square, then side, castling and en passant.
std::string describe(const BitBoard& b) {
  static const char kLetters[] = ".KQRNBP?kqrnbp";
  std::string text;
  for (int rank = 8; rank >= 1; --rank) {
    for (int file = 1; file <= 8; ++file) text += kLetters[b.getSquare((int8_t)((rank - 1) * 8 + file))];
    text += rank > 1 ? "/" : " ";
  }
  text += b.sideToMove == WHITE ? "w " : "b ";
  text += std::to_string(b.whiteShortCastle) + std::to_string(b.whiteLongCastle) +
          std::to_string(b.blackShortCastle) + std::to_string(b.blackLongCastle);
  text += " ep " + std::to_string(b.enPassantSquare);
  return text;
}

// A position as the reader or edit mode leaves it: pieces put on squares,
// then the summaries, keys and the en-passant check of a set-up.
std::unique_ptr<BitBoard> randomSetUp(std::mt19937& rng) {
  auto b = std::make_unique<BitBoard>();
  b->ClearBoard();
  auto pick = [&](int n) { return (int)(rng() % (unsigned)n); };
  for (int8_t king : {WKING, BKING}) {
    int kings = pick(10) == 0 ? 0 : pick(10) == 0 ? 2 : 1;
    for (int k = 0; k < kings; ++k) b->setSquare((int8_t)(1 + pick(64)), king);
  }
  static const int8_t kMen[] = {WQUEEN, WROOK, WKNIGHT, WBISHOP, WPAWN, WPAWN, WPAWN,
                                BQUEEN, BROOK, BKNIGHT, BBISHOP, BPAWN, BPAWN, BPAWN};
  const int men = pick(18);
  for (int i = 0; i < men; ++i) {
    int8_t square = (int8_t)(1 + pick(64));
    if (b->getSquare(square) == EMPTY) b->setSquare(square, kMen[pick(14)]);
  }
  b->sideToMove = (uint8_t)pick(2);
  b->whiteShortCastle = (uint8_t)pick(2);
  b->whiteLongCastle = (uint8_t)pick(2);
  b->blackShortCastle = (uint8_t)pick(2);
  b->blackLongCastle = (uint8_t)pick(2);
  // What the reader can read: a pawn square on rank 4 or 5, or none.
  b->enPassantSquare = pick(2) ? (int8_t)((pick(2) ? 24 : 32) + 1 + pick(8)) : 0;
  b->fiftyCounter = 0;
  b->HashCode();
  b->countMaterial();
  b->dropImpossibleEnPassant();
  return b;
}

bool moverLeftInCheck(BitBoard* b) {
  return b->sideToMove == WHITE ? attacked(b, 0, b->blackKingSquare) : attacked(b, 1, b->whiteKingSquare);
}

// The generated moves that playing finds legal, captures first, each group in
// generation order (the order of the legal list).
std::vector<std::string> playedLegal(BitBoard* b, const std::string& where) {
  std::vector<std::string> legal;
  const std::unique_ptr<BitBoard> before(new BitBoard(*b));
  for (MoveList* (*generate)(BitBoard*, int) : {genCaps, genNonCaps}) {
    std::unique_ptr<MoveList> list(generate(b, 0));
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
