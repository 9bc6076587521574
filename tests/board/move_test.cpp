/*
 * Checks the Move record, the MoveList stack that owns moves, and the score a move gets when it is
 * pushed. The pool test runs the generators and compares live counts before and after. The
 * ordering tests share a fixture whose scoreOf pushes one move onto a temporary list and reads the
 * head node's score; the generators are then held to the same numbers, with tables and with a null
 * table pointer.
 */
#include <gtest/gtest.h>

#include <memory>

#include "moves/movetexts.h"
#include "moves/perft.h"
#include "board/pool.h"
#include "moves/orderingtables.h"
#include "moves/rules.h"

namespace {

TEST(MoveRecord, ConstructorsSetTheMoveAndZeroTheRest) {
  // The arguments are from, to, promotion, en-passant victim and piece. Squares count from a1 = 1,
  // so 13 to 29 is e2e4, and the second move below is e5xd6 taking the pawn on d5 (36).
  Move m(13, 29, 0, 0, WPAWN);
  EXPECT_EQ(m.from, 13);
  EXPECT_EQ(m.to, 29);
  EXPECT_EQ(m.piece, WPAWN);
  EXPECT_EQ(m.value, 0);
  EXPECT_EQ(m.captured, 0);
  Move ep(37, 44, 0, 36, WPAWN);
  EXPECT_EQ(ep.enPassantVictim, 36);

  m.value = 55;
  m.captured = BQUEEN;
  m.promotion = WQUEEN;
  m.Clear();
  EXPECT_EQ(m.value, 0);
  EXPECT_EQ(m.from, 0);
  EXPECT_EQ(m.to, 0);
  EXPECT_EQ(m.promotion, 0);
  EXPECT_EQ(m.captured, 0);
  EXPECT_EQ(m.enPassantVictim, 0);
  EXPECT_EQ(m.piece, WPAWN);  // Clear keeps the piece

  Move blank;
  EXPECT_EQ(blank.from, 0);
  EXPECT_EQ(blank.value, 0);
}

TEST(MoveRecord, CoordinateText) {
  struct Case {
    int8_t from, to, promotion;
    const char* text;
  } cases[] = {
      {G2, G1, BKNIGHT, "g2g1n"}, {E7, E8, WQUEEN, "e7e8q"}, {A7, B8, WROOK, "a7b8r"},
      {H2, H1, BBISHOP, "h2h1b"}, {E2, E4, 0, "e2e4"},       {E1, G1, 0, "e1g1"},
      {A1, H8, 0, "a1h8"},        {E8, C8, 0, "e8c8"},
  };
  // The promotion letter is lower case for either colour, and castling reads as the king's own two
  // squares. The moves carry piece 0, so the text has to come from the squares and the promotion
  // code alone.
  for (const Case& c : cases) {
    Move m(c.from, c.to, c.promotion, 0, 0);
    EXPECT_EQ(m.toCoordinates(), c.text);
  }
}

TEST(MoveList, IsAStack) {
  MoveList list;
  EXPECT_TRUE(list.Empty());
  // Popping an empty list gives null and leaves the count at 0 instead of taking it below.
  EXPECT_EQ(list.Pop(), nullptr);
  EXPECT_EQ(list.count, 0);
  Move* a = new Move(1, 2, 0, 0, 3);
  Move* b = new Move(2, 3, 0, 0, 3);
  Move* c = new Move(3, 4, 0, 0, 3);
  list.Push(a);
  list.Push(b);
  list.Push(c);
  EXPECT_EQ(list.count, 3);
  EXPECT_FALSE(list.Empty());
  EXPECT_EQ(list.head->score, 0);
  EXPECT_EQ(list.Pop(), c);
  EXPECT_EQ(list.Pop(), b);
  EXPECT_EQ(list.Pop(), a);
  EXPECT_EQ(list.Pop(), nullptr);
  EXPECT_EQ(list.count, 0);
  // A popped move belongs to the caller, so the list's destructor will not free these.
  delete a;
  delete b;
  delete c;
}

// Every list, node and move the generators hand out comes back to its pool.
TEST(MoveList, GeneratedListsReleaseEverything) {
  // The pools are told apart by block size alone, so types of equal size would share a count.
  // Comparing with the starting figures leaves room for objects that are already live.
  long moves = FixedPool<sizeof(Move)>::live();
  long nodes = FixedPool<sizeof(MoveNode)>::live();
  long lists = FixedPool<sizeof(MoveList)>::live();
  auto board = fenBoard("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
  ASSERT_TRUE(board);
  delete getLegalMoves(board.get());
  delete genCaps(board.get(), nullptr, 3);
  MoveList* quiet = genNonCaps(board.get(), nullptr, 3);
  delete quiet->Pop();
  delete quiet;
  EXPECT_EQ(perft(board.get(), 3), 97862u);
  testing::internal::CaptureStdout();
  delete genEscapes(board.get());
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(FixedPool<sizeof(Move)>::live(), moves);
  EXPECT_EQ(FixedPool<sizeof(MoveNode)>::live(), nodes);
  EXPECT_EQ(FixedPool<sizeof(MoveList)>::live(), lists);
}

// Scores from tables of the test's own, cleared for each test.
class MoveOrdering : public ::testing::Test {
 protected:
  int scoreOf(BitBoard* board, Move* move, int ply, const OrderingTables* from) {
    // Push hands the move over: it is freed with this local list on return, so callers pass a
    // fresh heap move and give up ownership. A null table pointer is allowed.
    MoveList list;
    list.Push(move, from, ply, board);
    return list.head->score;
  }
  int scoreOf(BitBoard* board, Move* move, int ply) { return scoreOf(board, move, ply, &tables); }

  // Zeroed squares match no move, since real squares run from 1 to 64.
  OrderingTables tables{};
};

TEST_F(MoveOrdering, CapturesScoreByVictimAndAttacker) {
  // Black to move: Bb7xh1 takes a rook, Qd4xd2 a pawn, Kf8xg8 a rook,
  // c2xd1 a queen; a quiet move and en passant get no capture term.
  auto board = fenBoard("5kR1/1b6/8/8/3q4/8/2pP4/3QK2R b - - 0 1");
  ASSERT_TRUE(board);
  // The capture term is ten times the victim's value less the attacker's: bishop takes rook is 10
  // * 500 - 310 = 4690, queen takes pawn 10 * 100 - 900 = 100. A king counts as 0 when it attacks.
  struct Case {
    int8_t from, to, piece, victim;
    int score;
  } cases[] = {
      {B7, H1, BBISHOP, 0, 4690}, {D4, D2, BQUEEN, 0, 100}, {F8, G8, BKING, 0, 5000},
      {C2, D1, BPAWN, 0, 8900},   {B7, A6, BBISHOP, 0, 0},  {C2, D3, BPAWN, D2, 0},
  };
  for (const Case& c : cases) {
    Move* m = new Move(c.from, c.to, 0, c.victim, c.piece);
    EXPECT_EQ(scoreOf(board.get(), m, 0), c.score) << textOf(m);
  }
}

TEST_F(MoveOrdering, TablesAddTheirBonuses) {
  auto board = fenBoard("5kR1/1b6/8/8/3q4/8/2pP4/3QK2R b - - 0 1");
  ASSERT_TRUE(board);
  auto score = [&](int ply) { return scoreOf(board.get(), new Move(B7, H1, 0, 0, BBISHOP), ply); };
  tables.history[B7][H1] = 7;
  // 4690 for the capture plus 7 from history.
  EXPECT_EQ(score(5), 4697);
  tables.killer1From[5] = B7;
  tables.killer1To[5] = H1;
  tables.killer2From[5] = B7;
  tables.killer2To[5] = H1;
  EXPECT_EQ(score(5), 4697 + 3000);
  EXPECT_EQ(score(4), 4697);  // killers belong to their ply
  tables.killer3From[5] = B7;
  tables.killer3To[5] = G2;  // same from, other to: no match
  EXPECT_EQ(score(5), 4697 + 3000);
  tables.hashMoveFrom = B7;
  tables.hashMoveTo = H1;
  EXPECT_EQ(score(5), 4697 + 3000 + 100000);
  tables.iidMoveFrom = B7;
  tables.iidMoveTo = H1;
  // The bonuses add up, here to 108997.
  EXPECT_EQ(score(5), 4697 + 3000 + 100000 + 1300);
}

// The generators score from the tables their own way (captures read the
// table moves only on a match of their squares): every generated node must
// carry the score Push gives the same move.
TEST_F(MoveOrdering, GeneratedScoresAreThoseOfPush) {
  auto board = fenBoard("5kR1/1b6/8/8/3q4/8/2pP4/3QK2R b - - 0 1");
  ASSERT_TRUE(board);
  OrderingTables& t = tables;
  t.history[B7][H1] = 7;
  t.history[D4][A1] = -3;
  t.killer1From[5] = B7, t.killer1To[5] = H1;  // a capture
  t.killer2From[5] = D4, t.killer2To[5] = A1;  // a quiet move
  t.killer3From[5] = B7, t.killer3To[5] = A6;
  t.hashMoveFrom = D4, t.hashMoveTo = D2;
  t.iidMoveFrom = D4, t.iidMoveTo = A1;
  for (MoveList* (*generate)(BitBoard*, const OrderingTables*, int) : {genCaps, genNonCaps}) {
    std::unique_ptr<MoveList> list(generate(board.get(), &tables, 5));
    ASSERT_GT(list->count, 0);
    for (const MoveNode* n = list->head; n; n = n->next) {
      const Move* m = n->move;
      // A copy is pushed because scoreOf frees what it is given, and n->move still belongs to the
      // generated list.
      EXPECT_EQ(n->score, scoreOf(board.get(), new Move(m->from, m->to, m->promotion, m->enPassantVictim, m->piece), 5))
          << textOf(m);
    }
  }
}

TEST_F(MoveOrdering, WithoutTablesOnlyTheCaptureCounts) {
  auto board = fenBoard("5kR1/1b6/8/8/3q4/8/2pP4/3QK2R b - - 0 1");
  ASSERT_TRUE(board);
  tables.history[B7][H1] = 7;
  tables.killer1From[0] = B7, tables.killer1To[0] = A6;
  tables.hashMoveFrom = B7, tables.hashMoveTo = H1;
  // Reading the fixture's tables would show at once: the hash move alone adds 100000.
  EXPECT_EQ(scoreOf(board.get(), new Move(B7, H1, 0, 0, BBISHOP), 0, nullptr), 4690);
  EXPECT_EQ(scoreOf(board.get(), new Move(B7, A6, 0, 0, BBISHOP), 0, nullptr), 0);
  for (MoveList* (*generate)(BitBoard*, const OrderingTables*, int) : {genCaps, genNonCaps}) {
    std::unique_ptr<MoveList> list(generate(board.get(), nullptr, 0));
    for (const MoveNode* n = list->head; n; n = n->next) {
      const Move* m = n->move;
      EXPECT_EQ(n->score, scoreOf(board.get(), new Move(m->from, m->to, m->promotion, m->enPassantVictim, m->piece), 0,
                                  nullptr))
          << textOf(m);
    }
  }
}

}  // namespace
