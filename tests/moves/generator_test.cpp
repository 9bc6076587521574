/*
 * Sets up positions from FEN text and compares the moves generated for them with fixed lists
 * written as move texts. genCaps and genNonCaps give candidate moves that may leave the king in
 * check, and getLegalMoves gives the ones that remain legal. Most cases compare the order as well
 * as the set of moves, so a change in generation order fails here even when the moves are right.
 * Candidate lists are read in the order they were pushed and legal lists from their head, which
 * puts captures before quiet moves in both.
 */
#include <gtest/gtest.h>

#include <memory>

#include "moves/movetexts.h"
#include "moves/rules.h"

namespace {

// The generator returns a list the caller owns, hence the unique_ptr. A FEN that cannot be read
// gives a text no case expects, so it cannot pass for a position with an empty move list.
std::string captures(const char* fen) {
  auto board = fenBoard(fen);
  if (!board) return "bad fen";
  std::unique_ptr<MoveList> list(genCaps(board.get(), nullptr, 0));
  return pushOrder(list.get());
}

// Promotions by a plain step forward belong to this list; those that take a piece come from
// genCaps.
std::string quietMoves(const char* fen) {
  auto board = fenBoard(fen);
  if (!board) return "bad fen";
  std::unique_ptr<MoveList> list(genNonCaps(board.get(), nullptr, 0));
  return pushOrder(list.get());
}

TEST(Generators, InitialPosition) {
  auto board = fenBoard("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  ASSERT_TRUE(board);
  // Only the side to move changes between the rounds. Each side has 16 pawn moves and 4 knight
  // moves, which makes 20.
  for (uint8_t side : {WHITE, BLACK}) {
    board->sideToMove = side;
    std::unique_ptr<MoveList> caps(genCaps(board.get(), nullptr, 0));
    EXPECT_EQ(caps->count, 0);
    std::unique_ptr<MoveList> quiet(genNonCaps(board.get(), nullptr, 0));
    EXPECT_EQ(quiet->count, 20);
  }
  // The loop ends with Black to move, so White has to be set again before the legal moves are
  // compared.
  board->sideToMove = WHITE;
  std::unique_ptr<MoveList> legal(getLegalMoves(board.get()));
  const std::vector<std::string> expected = {
      "b1a3", "b1c3", "g1f3", "g1h3", "a2a3", "a2a4", "b2b3", "b2b4", "c2c3", "c2c4",
      "d2d3", "d2d4", "e2e3", "e2e4", "f2f3", "f2f4", "g2g3", "g2g4", "h2h3", "h2h4"};
  EXPECT_EQ(headOrder(legal.get()), expected);
  for (const MoveNode* n = legal->head; n; n = n->next) EXPECT_EQ(n->score, 0);
}

// Squares come out of each set highest group of 16 first: the knight on h4
// and the queen on h3 go before the pieces on rank 1.
TEST(Generators, CaptureOrderWhite) {
  // Knights, king and pawns come first, en passant closing the pawn captures. Then come captures
  // along ranks and files, then those along diagonals. The queen takes part in both of these,
  // which is why h3c3 and h3e6 stand apart with the rook's a1a3 between them.
  EXPECT_EQ(captures("4k3/8/n3prp1/3pP3/7N/p1b4Q/1B1n4/RN2K3 w - d6 0 1"),
            "h4g6 b1a3 b1c3 b1d2 e1d2 e5f6 e5d6 h3c3 a1a3 h3e6 b2c3 b2a3");
}

TEST(Generators, CaptureOrderBlackPawns) {
  // Ordinary pawn captures follow their target squares: c3 and g3 in the higher group, then a1 and
  // c1. Each target on the last rank gives four moves, in the order queen, rook, knight, bishop.
  // En passant comes last, once for each pawn beside e4.
  EXPECT_EQ(captures("K6k/8/8/8/3pPp2/2N3B1/1p6/R1B5 b - e3 0 1"),
            "d4c3 f4g3 b2a1q b2a1r b2a1n b2a1b b2c1q b2c1r b2c1n b2c1b f4e3 d4e3");
}

// The pawns on a5 and h5 guard the board's edge: their square numbers are 33 and 40, and 7 is also
// the step of a white capture towards the a-file. In the last case the rook's own pawn on a2
// shields a8.
TEST(Generators, CaptureCases) {
  struct Case {
    const char* fen;
    const char* moves;
  } cases[] = {
      {"n1n1k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7c8q b7c8r b7c8n b7c8b b7a8q b7a8r b7a8n b7a8b"},
      {"4k1r1/7P/8/8/8/8/8/4K3 w - - 0 1", "h7g8q h7g8r h7g8n h7g8b"},
      {"4k3/8/8/P6p/8/8/8/4K3 w - - 0 1", ""},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6"},
      {"4k3/3r4/8/7b/8/8/8/3QK3 w - - 0 1", "d1d7 d1h5"},
      {"r3k3/8/8/8/8/8/P7/R3K3 w - - 0 1", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(captures(c.fen), c.moves) << c.fen;
}

TEST(Generators, EnPassantNamesTheCapturedPawn) {
  auto board = fenBoard("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
  ASSERT_TRUE(board);
  std::unique_ptr<MoveList> list(genCaps(board.get(), nullptr, 0));
  ASSERT_EQ(list->count, 1);
  // The captured pawn's square differs from the destination: the pawn lands on d6 while its victim
  // stands on d5.
  EXPECT_EQ(list->head->move->enPassantVictim, D5);
  EXPECT_EQ(list->head->move->to, D6);
}

// These are candidates, not legal moves: e1f2 is listed in the first case although the knight on
// g4 guards f2. Castling comes last, short before long.
TEST(Generators, QuietOrder) {
  struct Case {
    const char* fen;
    const char* moves;
  } cases[] = {
      {"r3k2r/2P5/8/8/6n1/8/6P1/R3K2R w KQkq - 0 1",
       "e1d1 e1f1 e1d2 e1e2 e1f2 c7c8q c7c8r c7c8n c7c8b g2g3 "
       "a1b1 a1c1 a1d1 a1a2 a1a3 a1a4 a1a5 a1a6 a1a7 h1g1 h1f1 h1h2 h1h3 h1h4 h1h5 h1h6 h1h7 "
       "e1g1 e1c1"},
      {"r3k2r/3p4/8/8/8/8/1p6/4K3 b kq - 0 1",
       "e8e7 e8f7 e8d8 e8f8 d7d6 d7d5 b2b1q b2b1r b2b1n b2b1b "
       "a8b8 a8c8 a8d8 a8a7 a8a6 a8a5 a8a4 a8a3 a8a2 a8a1 h8g8 h8f8 h8h7 h8h6 h8h5 h8h4 h8h3 h8h2 "
       "h8h1 e8g8 e8c8"},
      // The queen walks the lines first, then the diagonals, nearest first.
      {"7k/8/8/8/3Q4/8/8/K7 w - - 0 1",
       "a1b1 a1a2 a1b2 d4e4 d4f4 d4g4 d4h4 d4c4 d4b4 d4a4 d4d5 d4d6 d4d7 d4d8 d4d3 d4d2 d4d1 "
       "d4e5 d4f6 d4g7 d4c3 d4b2 d4c5 d4b6 d4a7 d4e3 d4f2 d4g1"},
      {"4k3/8/8/8/8/8/2N5/1n2K3 w - - 0 1", "c2a3 c2e3 c2b4 c2d4 c2a1 e1d1 e1f1 e1d2 e1e2 e1f2"},
  };
  for (const Case& c : cases) EXPECT_EQ(quietMoves(c.fen), c.moves) << c.fen;
}

TEST(Generators, PawnAdvances) {
  struct Case {
    const char* fen;
    const char* moves;
  } cases[] = {
      {"7k/4P3/8/8/8/8/8/K7 w - - 0 1", "e7e8q e7e8r e7e8n e7e8b"},
      {"4n2k/4P3/8/8/8/8/8/K7 w - - 0 1", ""},
      {"7k/8/8/8/4n3/8/4P3/K7 w - - 0 1", "e2e3"},
      {"7k/8/8/8/8/4n3/4P3/K7 w - - 0 1", ""},
      {"k7/8/8/8/8/8/4p3/7K b - - 0 1", "e2e1q e2e1r e2e1n e2e1b"},
      {"k7/4p3/8/4N3/8/8/8/7K b - - 0 1", "e7e6"},
  };
  for (const Case& c : cases) {
    auto board = fenBoard(c.fen);
    ASSERT_TRUE(board) << c.fen;
    std::unique_ptr<MoveList> list(genNonCaps(board.get(), nullptr, 0));
    std::string pawnMoves;
    for (const std::string& t : headOrder(list.get())) {
      // Squares are numbered from 1, rank by rank: "e2e3" gives 1 * 8 + 4 + 1 = 13, which is e2.
      // The board has not been moved on, so the piece is still found on its starting square.
      int8_t piece = board->getSquare(static_cast<int8_t>((t[1] - '1') * 8 + (t[0] - 'a') + 1));
      // The list's head is the move pushed last, so putting each text in front restores the order
      // of generation, with the queen promotion first.
      if (piece == WPAWN || piece == BPAWN) pawnMoves = t + (pawnMoves.empty() ? "" : " ") + pawnMoves;
    }
    EXPECT_EQ(pawnMoves, c.moves) << c.fen;
  }
}

// Unlike the king's single steps, castling is tested for attacks during generation: the king's own
// square, the one it crosses and the one it lands on must all be free of attack. Every square
// between king and rook must be empty, so a piece on b1 prevents long castling though an attack on
// b1 does not.
TEST(Generators, Castling) {
  struct Case {
    const char* fen;
    const char* move;
    bool generated;
    const char* why;
  } cases[] = {
      {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", true, "short castling"},
      {"4k3/8/8/8/8/8/6b1/4K2R w K - 0 1", "e1g1", false, "f1 attacked"},
      {"4k3/8/8/8/8/7n/8/4K2R w K - 0 1", "e1g1", false, "g1 attacked"},
      {"k3r3/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", false, "king in check"},
      {"4k3/8/8/8/8/8/8/4K1NR w K - 0 1", "e1g1", false, "g1 occupied"},
      {"4k3/8/8/8/8/8/8/4K2R w - - 0 1", "e1g1", false, "right lost"},
      {"4k3/8/8/8/8/8/8/4K2r w K - 0 1", "e1g1", false, "black rook in the corner"},
      {"1r2k3/8/8/8/8/8/8/R3K3 w Q - 0 1", "e1c1", true, "b1 attacked does not matter"},
      {"3rk3/8/8/8/8/8/8/R3K3 w Q - 0 1", "e1c1", false, "d1 attacked"},
      {"2r1k3/8/8/8/8/8/8/R3K3 w Q - 0 1", "e1c1", false, "c1 attacked"},
      {"4k3/8/8/8/8/8/8/RN2K3 w Q - 0 1", "e1c1", false, "b1 occupied"},
      {"r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", "e8g8", true, "black short castling"},
      {"r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", "e8c8", true, "black long castling"},
      {"r3k2r/8/8/2B5/8/8/8/4K3 b kq - 0 1", "e8g8", false, "f8 attacked by white"},
      {"r3k2r/8/8/2B5/8/8/8/4K3 b kq - 0 1", "e8c8", true, "queen's side still open"},
  };
  for (const Case& c : cases) {
    auto board = fenBoard(c.fen);
    ASSERT_TRUE(board) << c.fen;
    std::unique_ptr<MoveList> list(genNonCaps(board.get(), nullptr, 0));
    EXPECT_EQ(holds(list.get(), c.move), c.generated) << c.why;
  }
}

// The castling right alone is not enough: the rook must still be there.
TEST(Generators, CastlingNeedsTheRook) {
  auto board = fenBoard("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
  ASSERT_TRUE(board);
  // The FEN grants no rights, so both are set by hand. With a rook on a1 and none on h1, only the
  // long side may appear.
  board->whiteShortCastle = 1;
  board->whiteLongCastle = 1;
  std::unique_ptr<MoveList> list(genNonCaps(board.get(), nullptr, 0));
  EXPECT_FALSE(holds(list.get(), "e1g1"));
  EXPECT_TRUE(holds(list.get(), "e1c1"));
}

// In the en passant case b5 and c5 would both leave the fifth rank at once, giving the rook on h5
// a clear line to the king on a5. The plain advance b5b6 stays legal because c5 still blocks that
// line.
TEST(LegalMoves, FilterCases) {
  struct Case {
    const char* fen;
    const char* legal;
    const char* why;
  } cases[] = {
      {"4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1", "e1d1 e1f1 e1d2 e1f2", "pinned knight cannot move"},
      {"4k3/4r3/8/8/8/8/4R3/4K3 w - - 0 1", "e2e7 e1d1 e1f1 e1d2 e1f2 e2e3 e2e4 e2e5 e2e6",
       "pinned rook moves along the pin"},
      {"4k3/8/8/8/8/6b1/5P2/4K3 w - - 0 1", "f2g3 e1d1 e1f1 e1d2 e1e2", "pinned pawn takes the pinner"},
      {"8/8/8/KPp4r/8/8/8/7k w - c6 0 1", "a5a6 a5b6 a5a4 b5b6",
       "en passant would open the rank to the king"},
      {"4k3/4r3/8/8/8/8/8/R3K3 w - - 0 1", "e1d1 e1f1 e1d2 e1f2", "in check, the rook cannot help"},
      {"4k3/4r3/8/8/8/8/8/3RK3 w - - 0 1", "e1f1 e1d2 e1f2", "in check, only the king can move"},
      {"4k3/8/8/8/8/8/8/4Kr2 w - - 0 1", "e1f1 e1d2 e1e2", "the king takes the checker"},
  };
  for (const Case& c : cases) {
    auto board = fenBoard(c.fen);
    ASSERT_TRUE(board) << c.fen;
    std::unique_ptr<MoveList> list(getLegalMoves(board.get()));
    std::vector<std::string> texts = headOrder(list.get());
    std::string joined;
    for (const std::string& t : texts) joined += (joined.empty() ? "" : " ") + t;
    EXPECT_EQ(joined, c.legal) << c.why;
  }
}

TEST(LegalMoves, NoLegalMoveLeavesTheBoardAsItWas) {
  const char* fens[] = {
      "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",    // stalemate
      "R6k/6pp/8/8/8/8/8/4K3 b - - 0 1",   // mate on the back rank
      "k7/8/1QK5/8/8/8/8/8 b - - 0 1",     // stalemate in the corner
  };
  for (const char* fen : fens) {
    auto board = fenBoard(fen);
    ASSERT_TRUE(board) << fen;
    auto before = std::make_unique<BitBoard>(*board);
    std::unique_ptr<MoveList> pseudo(genNonCaps(board.get(), nullptr, 0));
    // Candidates must exist first, so that the empty legal list below is the work of the filter
    // and not of a position without any moves.
    EXPECT_GT(pseudo->count, 0) << fen;
    std::unique_ptr<MoveList> list(getLegalMoves(board.get()));
    EXPECT_EQ(list->count, 0) << fen;
    EXPECT_EQ(list->head, nullptr);
    EXPECT_TRUE(board->samePosition(*before)) << fen;
    // The key is compared as well as the position, so pieces put back with a changed key would
    // still fail.
    EXPECT_EQ(board->hashKey, before->hashKey);
  }
}

}  // namespace
