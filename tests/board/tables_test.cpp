// The constant square tables, the bit helpers and the per-board tables.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "board/bitboard.h"

namespace {

Bitboard setOf(std::initializer_list<int> squares) {
  Bitboard b = 0;
  for (int s : squares) b |= squareBit[s];
  return b;
}

class BoardTables : public ::testing::Test {
 protected:
  // One board serves the whole suite, so tests must only read its tables: a change would carry
  // over to those run later.
  static void SetUpTestSuite() { board = new BitBoard(); }
  static void TearDownTestSuite() {
    delete board;
    board = nullptr;
  }
  static BitBoard* board;
};
BitBoard* BoardTables::board = nullptr;

TEST_F(BoardTables, SquareEncoding) {
  // Squares run from a1 = 1 to h8 = 64, with bit s - 1 for square s; 0 stands for no square and
  // has an empty bit. E4 is 3 * 8 + 5 = 29.
  EXPECT_EQ(squareBit[0], 0u);
  EXPECT_EQ(squareBit[A1], 1u);
  EXPECT_EQ(squareBit[H1], 0x80u);
  EXPECT_EQ(squareBit[A8], 1ULL << 56);
  EXPECT_EQ(squareBit[H8], 1ULL << 63);
  const struct { int square, file, rank; } cases[] = {
      {0, 0, 0}, {A1, 1, 1}, {H1, 8, 1}, {A2, 1, 2}, {E4, 5, 4}, {D5, 4, 5}, {A8, 1, 8}, {H8, 8, 8}};
  for (const auto& c : cases) {
    EXPECT_EQ(fileOf[c.square], c.file) << c.square;
    EXPECT_EQ(rankOf[c.square], c.rank) << c.square;
  }
  EXPECT_EQ(board->clearMask[0], ~0ULL);
  EXPECT_EQ(board->clearMask[E4], ~squareBit[E4]);
  EXPECT_EQ(board->fileMask[1], 0x0101010101010101ULL);
  EXPECT_EQ(board->fileMask[8], 0x8080808080808080ULL);
  EXPECT_EQ(board->rankMask[1], 0xFFULL);
  EXPECT_EQ(board->rankMask[8], 0xFF00000000000000ULL);
}

TEST_F(BoardTables, SquareZeroLeavesSetsUnchanged) {
  // Setting or clearing square 0 does nothing, so code that may hold no square needs no branch.
  Bitboard b = 0x1234;
  BitBoard::setBit(b, 0);
  b &= board->clearMask[0];
  EXPECT_EQ(b, 0x1234u);
  EXPECT_FALSE(BitBoard::bitAt(~0ULL, 0));
}

TEST_F(BoardTables, LsbWalksGroupsFromTheTop) {
  // Despite its name, lsb does not give the lowest bit of the whole set. It picks the highest
  // non-empty group of 16 bits, two ranks, and the lowest square in it: a1, e5 and f4 give e5,
  // because ranks 5 and 6 come before ranks 3 and 4, and a full board gives a7. An empty set gives
  // 0.
  const struct { Bitboard set; int square; } cases[] = {
      {0, 0},
      {0xFFFF, A1},
      {setOf({A1, H8}), H8},
      {setOf({A1, B1, A3}), A3},
      {setOf({C2, H2, A3}), A3},
      {setOf({A1, E5, F4}), E5},
      {setOf({A1, E5, F7}), F7},
      {~0ULL, A7},
  };
  for (const auto& c : cases) EXPECT_EQ(BitBoard::lsb(c.set), c.square) << std::hex << c.set;
  for (int s = 1; s <= 64; ++s) EXPECT_EQ(BitBoard::lsb(squareBit[s]), s);
}

TEST_F(BoardTables, PopCount) {
  EXPECT_EQ(BitBoard::popCount(0), 0);
  EXPECT_EQ(BitBoard::popCount(~0ULL), 64);
  EXPECT_EQ(BitBoard::popCount(board->diagonalA1H8), 8);
  EXPECT_EQ(BitBoard::popCount(setOf({A1, H8, E4})), 3);
}

TEST_F(BoardTables, Distance) {
  // The distance is the larger of the file and rank differences, the king's step count: d4 to e8
  // is max(1, 4) = 4.
  const struct { int a, b, d; } cases[] = {{A1, H8, 7}, {E4, E4, 0}, {E4, F6, 2}, {H1, A1, 7}, {A1, B2, 1},
                                          {D4, E8, 4}, {H8, G1, 7}};
  for (const auto& c : cases) {
    EXPECT_EQ(board->distance[c.a][c.b], c.d) << c.a << "-" << c.b;
    EXPECT_EQ(board->distance[c.b][c.a], c.d) << c.b << "-" << c.a;
  }
}

TEST_F(BoardTables, KnightAndKingAttacks) {
  // Squares near the edge show that steps do not wrap to the far side: a knight on a1 has two
  // targets, on g2 four.
  EXPECT_EQ(board->knightAttacks[A1], setOf({B3, C2}));
  EXPECT_EQ(board->knightAttacks[H8], setOf({G6, F7}));
  EXPECT_EQ(board->knightAttacks[G2], setOf({E1, E3, F4, H4}));
  EXPECT_EQ(board->knightAttacks[D4], setOf({B3, B5, C2, C6, E2, E6, F3, F5}));
  EXPECT_EQ(board->kingAttacks[A1], setOf({A2, B1, B2}));
  EXPECT_EQ(board->kingAttacks[H5], setOf({G4, G5, G6, H4, H6}));
  EXPECT_EQ(board->kingAttacks[E4], setOf({D3, D4, D5, E3, E5, F3, F4, F5}));
  for (int s = 1; s <= 64; ++s) {
    EXPECT_EQ(board->kingAttacks[s] & squareBit[s], 0u) << s;
    EXPECT_EQ(board->knightAttacks[s] & board->kingAttacks[s], 0u) << s;
  }
}

TEST_F(BoardTables, DiagonalMasks) {
  const Bitboard longDiagonal = 0x8040201008040201ULL;
  const Bitboard longAnti = 0x0102040810204080ULL;
  EXPECT_EQ(board->diagonalA1H8, longDiagonal);
  EXPECT_EQ(board->antiDiagonalH1A8, longAnti);
  // The masks include the square itself, so the anti-diagonal of a1 is one bit and not empty.
  const struct { int square; Bitboard diagonal, anti; } cases[] = {
      {A1, longDiagonal, setOf({A1})},
      {H8, longDiagonal, setOf({H8})},
      {H1, setOf({H1}), longAnti},
      {A8, setOf({A8}), longAnti},
      {D4, longDiagonal, setOf({G1, F2, E3, D4, C5, B6, A7})},
      {E4, setOf({B1, C2, D3, E4, F5, G6, H7}), longAnti},
      {B1, setOf({B1, C2, D3, E4, F5, G6, H7}), setOf({A2, B1})},
      {A2, setOf({A2, B3, C4, D5, E6, F7, G8}), setOf({A2, B1})},
      {G1, setOf({G1, H2}), setOf({G1, F2, E3, D4, C5, B6, A7})},
      {B8, setOf({A7, B8}), setOf({B8, C7, D6, E5, F4, G3, H2})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(board->diagonalMask[c.square], c.diagonal) << c.square;
    EXPECT_EQ(board->antiDiagonalMask[c.square], c.anti) << c.square;
  }
}

TEST_F(BoardTables, IsolatedFiles) {
  // The index is a set of files, one bit per file, and the entry counts those with no neighbour in
  // the set. 0x49 has bits 0, 3 and 6, so 3; 0x81 gives 2, since bits 7 and 0 are not neighbours.
  const struct { int files, isolated; } cases[] = {{0x00, 0}, {0x01, 1}, {0x03, 0}, {0x05, 2}, {0x24, 2},
                                                   {0x55, 4}, {0x81, 2}, {0xFF, 0}, {0xAA, 4}, {0x80, 1},
                                                   {0x49, 3}};
  for (const auto& c : cases) EXPECT_EQ(board->isolatedFiles[c.files], c.isolated) << std::hex << c.files;
}

TEST_F(BoardTables, PieceValues) {
  // Indexed by piece code. Black values are negative, so a sum over the board is white minus
  // black; kings and the codes 0 and 7 count 0.
  const int expected[14] = {0, 0, 900, 500, 300, 310, 100, 0, 0, -900, -500, -300, -310, -100};
  for (int p = 0; p < 14; ++p) EXPECT_EQ(board->pieceValue[p], expected[p]) << p;
}

}  // namespace
