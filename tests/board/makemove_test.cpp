// MakeMove/UnmakeMove: every incremental summary after the move agrees with a
// recomputation, and taking the move back restores the board member by member;
// a record that does not fit the board takes the square-by-square way.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "board/bitboard.h"
#include "board/boardsetup.h"
#include "board/move.h"
#include "board/hash.h"

namespace {

// Cut to 32 bits so that expected keys can be built by hand. XOR undoes itself, so the same term
// takes a piece off a square or puts it on one.
uint32_t key(int square, int piece) { return (uint32_t)theHash->keys[square][piece]; }

// Tests pair each make with an unmake, last move first, and keep the snapshot that make returns
// for the comparison. Between the two calls they check only what is special to the move.
class MakeMove : public ::testing::Test {
 protected:
  // Makes the move, checks the board against a recomputation, and returns a
  // snapshot of the board as it was before.
  std::unique_ptr<BitBoard> make(BitBoard& b, Move& m) {
    // Copied first, because MakeMove changes the board in place and the old values would be gone.
    auto before = std::make_unique<BitBoard>(b);
    b.MakeMove(&m);
    EXPECT_TRUE(b.isConsistent()) << "after making " << (int)m.from << "-" << (int)m.to;
    EXPECT_EQ(b.plyCount, before->plyCount + 1);
    EXPECT_NE(b.sideToMove, before->sideToMove);
    return before;
  }
  // Needs the same Move object that was made, not a new one with the same squares: MakeMove writes
  // the captured piece and the old fifty-move count into the record.
  void unmake(BitBoard& b, Move& m, const BitBoard& before) {
    b.UnmakeMove(&m);
    EXPECT_TRUE(b.samePosition(before)) << "after unmaking " << (int)m.from << "-" << (int)m.to;
  }
};

TEST_F(MakeMove, DoublePawnStep) {
  auto b = initialBoard();
  // Not zero, so that both the reset to 0 and the old value saved in the move can be seen.
  b->fiftyCounter = 7;
  Move m = moveOf(*b, "e2e4");
  auto before = make(*b, m);
  // The field holds the square where the pawn now stands, not the E3 it passed over.
  EXPECT_EQ(b->enPassantSquare, E4);
  EXPECT_EQ(b->fiftyCounter, 0);
  EXPECT_EQ(b->sideToMove, BLACK);
  // Two pawn terms are the whole difference. The side to move and the en-passant square have
  // changed as well, but neither enters the key.
  EXPECT_EQ(b->hashKey, before->hashKey ^ key(E2, WPAWN) ^ key(E4, WPAWN));
  EXPECT_EQ(b->pawnHashKey, before->pawnHashKey ^ key(E2, WPAWN) ^ key(E4, WPAWN));
  EXPECT_EQ(m.captured, 0);
  EXPECT_EQ(m.savedFiftyCounter, 7);

  // A second double step replaces E4 by D5, so taking it back must bring E4 back and not just
  // clear the field.
  Move reply = moveOf(*b, "d7d5");
  auto afterE4 = make(*b, reply);
  EXPECT_EQ(b->enPassantSquare, D5);
  unmake(*b, reply, *afterE4);
  unmake(*b, m, *before);
}

TEST_F(MakeMove, EnPassantRightLastsOneMove) {
  const char* const nonDoubleMoves[] = {"e4e5", "g1f3", "e4d5", "h2h3"};
  for (const char* text : nonDoubleMoves) {
    auto b = boardWith({{E1, WKING}, {E8, BKING}, {E4, WPAWN}, {D5, BPAWN}, {G1, WKNIGHT}, {H2, WPAWN}});
    // A5 is empty here and none of the moves uses it. It is just a non-zero value that any move
    // other than a double step has to clear.
    b->enPassantSquare = A5;
    Move m = moveOf(*b, text);
    auto before = make(*b, m);
    EXPECT_EQ(b->enPassantSquare, 0) << text;
    unmake(*b, m, *before);
  }
}

TEST_F(MakeMove, FiftyCounter) {
  // Every case starts from 9: a quiet piece or king move counts on to 10, while a pawn move
  // (h2h3), a capture by a piece (a1a8) or by a pawn (e4d5) goes back to 0.
  const struct { const char* move; int fifty; } cases[] = {
      {"g1f3", 10}, {"e1e2", 10}, {"h2h3", 0}, {"e4d5", 0}, {"g1e2", 10}, {"a1a8", 0}};
  for (const auto& c : cases) {
    auto b = boardWith({{E1, WKING}, {H8, BKING}, {G1, WKNIGHT}, {A1, WROOK}, {A8, BBISHOP}, {E4, WPAWN},
                        {D5, BKNIGHT}, {H2, WPAWN}});
    b->fiftyCounter = 9;
    Move m = moveOf(*b, c.move);
    auto before = make(*b, m);
    EXPECT_EQ(b->fiftyCounter, c.fifty) << c.move;
    unmake(*b, m, *before);
  }
}

TEST_F(MakeMove, CaptureUpdatesSummaries) {
  auto b = boardWith({{E1, WKING}, {E8, BKING}, {C3, WBISHOP}, {A5, BROOK}, {F6, BPAWN}, {F2, WPAWN}});
  Move takeRook = moveOf(*b, "c3a5");
  auto before = make(*b, takeRook);
  EXPECT_EQ(takeRook.captured, BROOK);
  // Material is white's total less black's, so losing a black rook raises it by 500.
  EXPECT_EQ(b->material, before->material + 500);
  // Counts neither kings nor pawns: bishop and rook made 2, and the bishop is left. The black
  // count below does include them, falling from 3 to 2.
  EXPECT_EQ(b->numPieces, 1);
  EXPECT_EQ(b->blackPieceCount, 2);
  // No pawn moved or fell, so the pawn key must stay as it was although the full key changes.
  EXPECT_EQ(b->pawnHashKey, before->pawnHashKey);
  unmake(*b, takeRook, *before);
  // After an ordinary capture the record still names the victim once the move is taken back. En
  // passant differs: there the field returns to 0.
  EXPECT_EQ(takeRook.captured, BROOK);

  Move takePawn = moveOf(*b, "c3f6");
  // The snapshot is replaced, which is possible only because the first capture has already been
  // taken back.
  before = make(*b, takePawn);
  EXPECT_EQ(b->material, before->material + 100);
  EXPECT_EQ(b->blackPawnsOnFile[6], 0);
  EXPECT_EQ(b->numPieces, 2);
  EXPECT_EQ(b->pawnHashKey, before->pawnHashKey ^ key(F6, BPAWN));
  unmake(*b, takePawn, *before);
}

TEST_F(MakeMove, Castling) {
  // The move text names the king's squares alone, so the table adds where the rook has to come
  // from and go to.
  const struct {
    const char* move;
    int8_t king, rook, rookFrom, rookTo;
    uint8_t side;
  } cases[] = {{"e1g1", WKING, WROOK, H1, F1, WHITE},
               {"e1c1", WKING, WROOK, A1, D1, WHITE},
               {"e8g8", BKING, BROOK, H8, F8, BLACK},
               {"e8c8", BKING, BROOK, A8, D8, BLACK}};
  for (const auto& c : cases) {
    auto b = boardWith({{E1, WKING}, {A1, WROOK}, {H1, WROOK}, {E8, BKING}, {A8, BROOK}, {H8, BROOK}}, c.side);
    // All four rights are on, so the sums below show that the castling side loses both of its own
    // and the other side keeps its two.
    b->whiteShortCastle = b->whiteLongCastle = b->blackShortCastle = b->blackLongCastle = 1;
    Move m = moveOf(*b, c.move);
    auto before = make(*b, m);
    EXPECT_EQ(b->getSquare(c.rookFrom), EMPTY) << c.move;
    EXPECT_EQ(b->getSquare(c.rookTo), c.rook) << c.move;
    EXPECT_EQ(b->getSquare(m.to), c.king) << c.move;
    EXPECT_EQ(b->totalPieces, 6);
    const bool white = c.side == WHITE;
    EXPECT_EQ(b->whiteShortCastle + b->whiteLongCastle, white ? 0 : 2) << c.move;
    EXPECT_EQ(b->blackShortCastle + b->blackLongCastle, white ? 2 : 0) << c.move;
    // Four terms, king and rook each off one square and onto another. The lost rights add no term,
    // so castling rights are not part of the key.
    EXPECT_EQ(b->hashKey, before->hashKey ^ key(m.from, c.king) ^ key(m.to, c.king) ^ key(c.rookFrom, c.rook) ^
                              key(c.rookTo, c.rook))
        << c.move;
    unmake(*b, m, *before);
  }
}

TEST_F(MakeMove, LossOfCastlingRights) {
  // Rights as white short, white long, black short, black long.
  const struct { const char* move; uint8_t side; int rights[4]; } cases[] = {
      {"e1e2", WHITE, {0, 0, 1, 1}}, {"e1f1", WHITE, {0, 0, 1, 1}}, {"h1h4", WHITE, {0, 1, 1, 1}},
      {"a1b1", WHITE, {1, 0, 1, 1}}, {"a8a5", BLACK, {1, 1, 1, 0}}, {"h8g8", BLACK, {1, 1, 0, 1}},
      {"e8d7", BLACK, {1, 1, 0, 0}}, {"g2h1", BLACK, {0, 1, 1, 1}}, {"a1a8", WHITE, {1, 0, 1, 0}},
      {"c3h8", WHITE, {1, 1, 0, 1}}, {"d2d3", WHITE, {1, 1, 1, 1}}};
  for (const auto& c : cases) {
    auto b = boardWith({{E1, WKING}, {A1, WROOK}, {H1, WROOK}, {C3, WBISHOP}, {D2, WPAWN}, {E8, BKING},
                        {A8, BROOK}, {H8, BROOK}, {G2, BBISHOP}},
                       c.side);
    // Starting with every right makes each 0 in the table a loss caused by the move. One move can
    // cost both sides a right: a1a8 takes white's rook out of its corner and captures black's in
    // the other, leaving 1, 0, 1, 0.
    b->whiteShortCastle = b->whiteLongCastle = b->blackShortCastle = b->blackLongCastle = 1;
    Move m = moveOf(*b, c.move);
    auto before = make(*b, m);
    EXPECT_EQ(b->whiteShortCastle, c.rights[0]) << c.move;
    EXPECT_EQ(b->whiteLongCastle, c.rights[1]) << c.move;
    EXPECT_EQ(b->blackShortCastle, c.rights[2]) << c.move;
    EXPECT_EQ(b->blackLongCastle, c.rights[3]) << c.move;
    unmake(*b, m, *before);
  }
}

TEST_F(MakeMove, CornerWithoutItsRookKeepsTheRight) {
  // The right goes with the rook standing in the corner, not with the square.
  for (const char* text : {"g2h1", "h1f2"}) {
    // The first letter picks the side: the bishop on g2 is black's, the knight on h1 white's. One
    // move captures in the corner and the other leaves it.
    auto b = boardWith({{E1, WKING}, {H1, WKNIGHT}, {E8, BKING}, {G2, BBISHOP}}, text[0] == 'g' ? BLACK : WHITE);
    // Set by hand although a knight stands on H1, so an update that looked only at the square
    // would wrongly clear it.
    b->whiteShortCastle = 1;
    Move m = moveOf(*b, text);
    auto before = make(*b, m);
    EXPECT_EQ(b->whiteShortCastle, 1) << text;
    unmake(*b, m, *before);
  }
}

TEST_F(MakeMove, EnPassant) {
  auto b = boardWith({{E1, WKING}, {E8, BKING}, {E5, WPAWN}, {D5, BPAWN}, {C4, BPAWN}, {D2, WPAWN}});
  b->enPassantSquare = D5;
  b->HashCode();
  Move m = moveOf(*b, "e5d6");
  // The field is the square of the pawn to be taken, which differs from the target D6. The checks
  // below mean nothing without it, hence the assertion that stops the test.
  ASSERT_EQ(m.enPassantVictim, D5);
  auto before = make(*b, m);
  EXPECT_EQ(b->getSquare(D5), EMPTY);
  EXPECT_EQ(b->getSquare(D6), WPAWN);
  // The target square was empty, so this value has to come from the victim's square.
  EXPECT_EQ(m.captured, BPAWN);
  EXPECT_EQ(b->material, before->material + 100);
  // The pawn changes files: e is left with none, and d holds the pawns on D2 and D6. Black's only
  // d-pawn has gone.
  EXPECT_EQ(b->whitePawnsOnFile[5], 0);
  EXPECT_EQ(b->whitePawnsOnFile[4], 2);
  EXPECT_EQ(b->blackPawnsOnFile[4], 0);
  // Three terms, because the captured pawn leaves a square other than the one the capturer lands
  // on.
  EXPECT_EQ(b->pawnHashKey, before->pawnHashKey ^ key(E5, WPAWN) ^ key(D5, BPAWN) ^ key(D6, WPAWN));
  EXPECT_EQ(b->fiftyCounter, 0);
  unmake(*b, m, *before);
  EXPECT_EQ(b->getSquare(D5), BPAWN);
  EXPECT_EQ(b->getSquare(D6), EMPTY);
  EXPECT_EQ(m.captured, 0);

  // And for black, after the double step that allows it.
  Move advance = moveOf(*b, "d2d4");
  auto beforeAdvance = make(*b, advance);
  ASSERT_EQ(b->enPassantSquare, D4);
  Move reply = moveOf(*b, "c4d3");
  ASSERT_EQ(reply.enPassantVictim, D4);
  auto beforeReply = make(*b, reply);
  EXPECT_EQ(b->getSquare(D4), EMPTY);
  EXPECT_EQ(b->getSquare(D3), BPAWN);
  EXPECT_EQ(b->material, beforeReply->material - 100);
  unmake(*b, reply, *beforeReply);
  unmake(*b, advance, *beforeAdvance);
}

TEST_F(MakeMove, Promotion) {
  // Gains are from white's view and include the lost pawn. For e7f8q that is 900 - 100 for the
  // queen plus 500 for the rook, 1300, and the piece count stays level because one piece comes and
  // one goes. Black's promotions give negative numbers.
  const struct { const char* move; int8_t piece; int materialGain, numPiecesChange; } cases[] = {
      {"e7e8q", WQUEEN, 800, 1},      {"e7e8n", WKNIGHT, 200, 1},     {"e7f8q", WQUEEN, 1300, 0},
      {"e7d8b", WBISHOP, 210 + 100, 1}, {"b2b1r", BROOK, -400, 1},    {"b2a1q", BQUEEN, -800 - 300, 0}};
  for (const auto& c : cases) {
    // White's codes all lie below BKING, so the promoted piece tells which side moves.
    const uint8_t side = c.piece < BKING ? WHITE : BLACK;
    auto b = boardWith({{H1, WKING}, {H8, BKING}, {E7, WPAWN}, {F8, BROOK}, {D8, BPAWN}, {B2, BPAWN},
                        {A1, WKNIGHT}},
                       side);
    Move m = moveOf(*b, c.move);
    auto before = make(*b, m);
    EXPECT_EQ(b->getSquare(m.to), c.piece) << c.move;
    EXPECT_EQ(b->material, before->material + c.materialGain) << c.move;
    EXPECT_EQ(b->numPieces, before->numPieces + c.numPiecesChange) << c.move;
    // The file the pawn came from, not the one it lands on: for e7d8b the e-file must be empty of
    // pawns afterwards.
    const int file = fileOf[(int)m.from];
    EXPECT_EQ(b->whitePawnsOnFile[file] + b->blackPawnsOnFile[file], 0) << c.move;
    // The new piece must not linger in a pawn set, whichever colour promoted and whether or not it
    // captured a pawn there.
    EXPECT_FALSE(BitBoard::bitAt(b->whitePawns | b->blackPawns, m.to)) << c.move;
    unmake(*b, m, *before);
  }
}

TEST_F(MakeMove, GameTakenBackStepByStep) {
  // Captures, castling, a capturing promotion and en passant for both sides.
  const char* const game[] = {"e2e4", "d7d5", "e4d5", "g8f6", "f1b5", "c7c6", "d5c6", "d8d2",
                              "b1d2", "c8e6", "g1f3", "e7e5", "e1g1", "f8e7", "c6b7", "e8g8",
                              "b7a8q", "b8a6", "a2a4", "f6e4", "a4a5", "f7f5", "h2h3", "f5f4",
                              "g2g4", "f4g3", "h3h4", "a6c5", "h4h5", "g7g5", "h5g6", "e6d5"};
  auto b = initialBoard();
  std::vector<Move> moves;
  std::vector<std::unique_ptr<BitBoard>> snapshots;
  moves.reserve(sizeof(game) / sizeof(game[0]));
  for (const char* text : game) {
    moves.push_back(moveOf(*b, text));
    // Passes the stored record itself, so what MakeMove writes into it is there when the game is
    // taken back.
    snapshots.push_back(make(*b, moves.back()));
    // Stops at the first bad move and names it, since later moves would only repeat the damage.
    ASSERT_FALSE(HasFailure()) << text;
  }
  EXPECT_EQ(b->plyCount, 32);
  // G3 with G4 empty shows black's en-passant capture, G6 with G5 empty white's. F1 and F8 hold
  // the rooks that castling brought there.
  const struct { int square, piece; } expected[] = {{A8, WQUEEN}, {G1, WKING}, {F1, WROOK}, {G8, BKING},
                                                    {F8, BROOK}, {G3, BPAWN}, {G4, EMPTY}, {G5, EMPTY},
                                                    {G6, WPAWN}, {D2, WKNIGHT}, {E4, BKNIGHT}};
  for (const auto& e : expected) EXPECT_EQ(b->getSquare((int8_t)e.square), e.piece) << e.square;
  EXPECT_EQ(b->whiteShortCastle + b->whiteLongCastle + b->blackShortCastle + b->blackLongCastle, 0);
  // Pawns, the queen, the rook with a promotion, and one en passant each.
  EXPECT_EQ(b->material, 100 + 100 - 100 + 900 + 100 + (500 + 800) - 100 + 100);
  // Runs from last to first, because record i fits only the board as it stood after move i.
  // Testing before decrementing lets the unsigned index reach 0 and stop without wrapping.
  for (size_t i = moves.size(); i-- > 0;) unmake(*b, moves[i], *snapshots[i]);
  EXPECT_TRUE(b->samePosition(*initialBoard()));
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
  // With origin and target alike, the target is written first and the origin emptied after it, so
  // the knight on G1 disappears and the total falls from 5 to 4.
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
    // Read before the target is overwritten, as the record must report this piece as captured even
    // where it is the moving knight itself.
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

    // Putting back what the record names need not restore the start: the wrongly named bishop
    // comes back to G1 where a knight stood, and the empty origin E3 ends up with a pawn.
    expected->setSquare(c.from, c.piece);
    expected->setSquare(c.to, victim);
    board->UnmakeMove(&m);
    for (int8_t s = 1; s <= 64; ++s) EXPECT_EQ(board->getSquare(s), expected->getSquare(s)) << c.name << " back, square " << (int)s;
    EXPECT_EQ(board->totalPieces, expected->totalPieces) << c.name;
  }
}

}  // namespace
