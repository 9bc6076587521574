/*
 * Checks attack detection on boards set up from FEN text, each row of a table giving a position
 * and its expected answer. One test asks attacked for a yes or no about a single square, the other
 * asks attackedBy for the whole set of attackers. Since fenBoard returns null for text it cannot
 * set up, both loops assert the board before using it.
 */
#include <gtest/gtest.h>

#include "moves/movetexts.h"
#include "moves/rules.h"

namespace {

struct AttackCase {
  const char* fen;
  char side;  // 1: attacked by black, 0: attacked by white
  // Squares count from 1 at a1, rank by rank, to 64 at h8, which leaves 0 free to mean no square,
  // as in the last case.
  int8_t square;
  bool expected;
  const char* why;
};

// The wrap cases matter because neighbouring numbers need not be neighbouring squares: a5 is 33
// and h4 is 32, so stepping down by one without an edge test would reach the rook on h4.
TEST(Attacks, AttackedCases) {
  const AttackCase cases[] = {
      {"4k3/8/8/8/8/8/1p6/4K3 w - - 0 1", 1, A1, true, "black pawn b2 takes towards a1"},
      {"4k3/8/8/8/8/8/1p6/4K3 w - - 0 1", 1, C1, true, "black pawn b2 takes towards c1"},
      {"4k3/8/8/8/8/8/1p6/4K3 w - - 0 1", 1, B1, false, "pawns do not attack straight ahead"},
      {"4k3/8/7p/8/8/8/8/4K3 w - - 0 1", 1, A6, false, "no wrap from a6 to a pawn on h6"},
      {"4k3/8/8/8/8/8/7P/4K3 b - - 0 1", 0, G3, true, "white pawn h2 takes towards g3"},
      {"4k3/8/8/8/8/8/7P/4K3 b - - 0 1", 0, A4, false, "no wrap from h2 to a4"},
      {"4k3/8/8/8/8/8/P7/4K3 b - - 0 1", 0, H2, false, "no wrap from a2 to h2"},
      {"4k3/8/8/8/8/4K3/8/7q w - - 0 1", 1, A1, true, "queen along an open rank"},
      {"4k3/8/8/8/8/4K3/8/3N3q w - - 0 1", 1, A1, false, "white piece blocks the rank"},
      {"4k3/8/8/8/8/4K3/8/3n3q w - - 0 1", 1, A1, false, "black piece blocks the rank too"},
      {"4k3/8/8/8/7r/8/8/4K3 w - - 0 1", 1, A5, false, "no wrap along the rank from a5 to h4"},
      {"4k3/8/8/8/8/7b/8/4K3 w - - 0 1", 1, A5, false, "no wrap along the diagonal from a5 to h3"},
      {"4k3/4r3/8/8/8/8/8/4K3 w - - 0 1", 1, E1, true, "rook down the file"},
      {"4k3/8/8/8/8/8/8/4K2b w - - 0 1", 1, B7, true, "bishop up the anti-diagonal"},
      {"b3k3/8/8/8/8/8/8/4K3 w - - 0 1", 1, H1, true, "bishop down the anti-diagonal"},
      {"4k3/8/8/8/8/8/8/b3K3 w - - 0 1", 1, H8, true, "bishop up the diagonal"},
      {"4k3/8/8/8/8/8/8/b3K3 w - - 0 1", 1, A8, false, "a bishop does not move along a file"},
      {"4k3/8/8/8/8/8/8/r3K3 w - - 0 1", 1, B2, false, "a rook does not move diagonally"},
      {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 1, A5, false, "white rook is not an attacker for side 1"},
      {"4k3/8/8/8/8/8/8/R3K3 b - - 0 1", 0, A5, true, "white rook for side 0"},
      {"4k3/8/8/8/8/8/8/4K1n1 w - - 0 1", 1, E2, true, "knight g1 to e2"},
      {"n3k3/8/8/8/8/8/8/4K3 w - - 0 1", 1, C7, true, "knight a8 to c7"},
      {"n3k3/8/8/8/8/8/8/4K3 w - - 0 1", 1, G7, false, "knights do not wrap"},
      {"8/8/8/4k3/8/8/8/4K3 w - - 0 1", 1, D4, true, "king next to the square"},
      {"8/8/8/4k3/8/8/8/4K3 w - - 0 1", 1, D3, false, "king two squares away"},
      {"4k3/8/8/8/3Q4/8/8/4K3 b - - 0 1", 0, H8, true, "white queen along the diagonal"},
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 1, 0, false, "square 0: no king, no attack"},
  };
  for (const AttackCase& c : cases) {
    auto board = fenBoard(c.fen);
    ASSERT_TRUE(board) << c.fen;
    EXPECT_EQ(attacked(board.get(), c.side, c.square), c.expected) << c.why;
  }
}

// Square s becomes bit s - 1, so A1 (1) sets bit 0 and E8 (61) sets bit 60. The 1 is widened to
// Bitboard before the shift, as a plain int is too narrow. Square 0 must not be passed: the shift
// count would be negative.
Bitboard squares(std::initializer_list<int> list) {
  Bitboard b = 0;
  for (int s : list) b |= Bitboard(1) << (s - 1);
  return b;
}

TEST(Attacks, AttackedByGathersEveryBlackAttacker) {
  struct Case {
    const char* fen;
    int8_t square;
    Bitboard expected;
  } cases[] = {
      {"4r3/8/8/8/8/8/8/r3K2k w - - 0 1", E1, squares({E8, A1})},
      // Knight f3, pawn d2, bishop h4, queen e7 down the file; the rook on
      // a1 stands behind a white knight and the bishop on b4 behind a pawn.
      {"4k3/4q3/8/8/1b5b/2P2n2/3p4/rN2K3 w - - 0 1", E1, squares({F3, D2, H4, E7})},
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", E1, 0},
  };
  for (const auto& c : cases) {
    auto board = fenBoard(c.fen);
    ASSERT_TRUE(board) << c.fen;
    // Comparing whole sets catches an extra attacker as well as a missing one.
    EXPECT_EQ(attackedBy(board.get(), 1, c.square), c.expected) << c.fen;
  }
}

}  // namespace
