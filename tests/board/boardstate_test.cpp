// Board state: the initial position, square operations, from-scratch
// recomputation, the find helpers and the self-checks.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "board/bitboard.h"
#include "board/boardsetup.h"
#include "board/hash.h"

namespace {

// Builds boards with initialBoard or boardWith, changes them through setSquare or direct field
// writes, and checks which derived values follow at once and which wait for a recount. setSquare
// keeps the piece sets and piece counts current, while material and pawns per file need
// countMaterial, and the keys are computed afresh by HashCode. samePosition compares a board with
// a saved copy and isConsistent judges a board on its own; the last two tests check that both
// notice damage.
TEST(BoardState, InitialPosition) {
  auto b = initialBoard();
  const struct { int square, piece; } cases[] = {
      {A1, WROOK}, {B1, WKNIGHT}, {C1, WBISHOP}, {D1, WQUEEN}, {E1, WKING}, {H1, WROOK}, {D2, WPAWN},
      {A7, BPAWN}, {B8, BKNIGHT}, {C8, BBISHOP}, {D8, BQUEEN}, {E8, BKING}, {H8, BROOK}, {A3, EMPTY},
      {A5, EMPTY}, {H6, EMPTY}};
  for (const auto& c : cases) EXPECT_EQ(b->getSquare((int8_t)c.square), c.piece) << c.square;
  EXPECT_EQ(b->material, 0);
  // Kings and pawns are left out here: 7 other pieces per side make 14, while totalPieces counts
  // all 32.
  EXPECT_EQ(b->numPieces, 14);
  EXPECT_EQ(b->totalPieces, 32);
  EXPECT_EQ(b->whitePieceCount, 16);
  EXPECT_EQ(b->blackPieceCount, 16);
  EXPECT_EQ(b->whiteKingSquare, E1);
  EXPECT_EQ(b->blackKingSquare, E8);
  EXPECT_EQ(b->sideToMove, WHITE);
  EXPECT_EQ(b->enPassantSquare, 0);
  EXPECT_EQ(b->fiftyCounter, 0);
  EXPECT_EQ(b->plyCount, 0);
  EXPECT_EQ(b->whiteShortCastle + b->whiteLongCastle + b->blackShortCastle + b->blackLongCastle, 4);
  EXPECT_EQ(b->whitePawnsOnFile[0], 0);
  for (int f = 1; f <= 8; ++f) EXPECT_EQ(b->whitePawnsOnFile[f] + b->blackPawnsOnFile[f], 2) << f;
  EXPECT_TRUE(b->isConsistent());
}

// Neither ClearBoard nor initBoard resets plyCount, so code that reuses a board for a new game has
// to set it itself.
TEST(BoardState, InitBoardKeepsPlyCount) {
  auto b = initialBoard();
  b->plyCount = 17;
  b->ClearBoard();
  b->initBoard();
  EXPECT_EQ(b->plyCount, 17);
}

TEST(BoardState, SetSquareKeepsCountsButNotMaterial) {
  auto b = initialBoard();
  b->setSquare(E4, WPAWN);
  EXPECT_EQ(b->getSquare(E4), WPAWN);
  EXPECT_EQ(b->totalPieces, 33);
  EXPECT_EQ(b->whitePieceCount, 17);
  // Material stays 0 despite the extra pawn, and the e-file count stays 1 although E2 and E4 both
  // hold a white pawn: both wait for countMaterial.
  EXPECT_EQ(b->material, 0);
  EXPECT_EQ(b->whitePawnsOnFile[5], 1);
  b->setSquare(E4, EMPTY);
  EXPECT_EQ(b->getSquare(E4), EMPTY);
  EXPECT_EQ(b->totalPieces, 32);
  EXPECT_EQ(b->whitePieceCount, 16);

  auto before = std::make_unique<BitBoard>(*b);
  // These codes must be ignored whole, on an empty square (E4) and on an occupied one (E2):
  // clearing the square before checking the code would lose the E2 pawn. Squares 0 and 65 lie just
  // outside the valid 1 to 64.
  for (int8_t code : {(int8_t)7, (int8_t)14, (int8_t)-1}) {
    b->setSquare(E4, code);
    b->setSquare(E2, code);
  }
  b->setSquare(0, WQUEEN);
  b->setSquare(65, WQUEEN);
  EXPECT_TRUE(b->samePosition(*before));
}

// The old piece is taken out first, even across colours: white drops from 16 to 15, black rises to
// 17 and the total stays 32.
TEST(BoardState, SetSquareReplacesOtherColour) {
  auto b = initialBoard();
  b->setSquare(E2, BKNIGHT);
  EXPECT_EQ(b->getSquare(E2), BKNIGHT);
  EXPECT_FALSE(BitBoard::bitAt(b->whitePawns | b->whitePieces, E2));
  EXPECT_EQ(b->whitePieceCount, 15);
  EXPECT_EQ(b->blackPieceCount, 17);
  EXPECT_EQ(b->totalPieces, 32);

  b->setSquare(G4, BKING);
  EXPECT_EQ(b->blackKingSquare, G4);
}

// Totals, king squares, pawn files, key and castling rights outlive the clearing. That is why
// boardWith sets the rights itself and ends with HashCode and countMaterial.
TEST(BoardState, ClearBoardLeavesSummariesAlone) {
  auto b = initialBoard();
  const uint32_t key = b->hashKey;
  b->ClearBoard();
  EXPECT_EQ(b->whitePieces | b->blackPieces | b->whitePawns | b->blackKing, 0u);
  EXPECT_EQ(b->material, 0);
  EXPECT_EQ(b->numPieces, 0);
  EXPECT_EQ(b->totalPieces, 32);
  EXPECT_EQ(b->whiteKingSquare, E1);
  EXPECT_EQ(b->whitePawnsOnFile[3], 1);
  EXPECT_EQ(b->hashKey, key);
  EXPECT_EQ(b->whiteShortCastle, 1);
}

TEST(BoardState, CountMaterial) {
  auto b = initialBoard();
  auto before = std::make_unique<BitBoard>(*b);
  EXPECT_EQ(b->countMaterial(), 0);
  EXPECT_TRUE(b->samePosition(*before));

  b->setSquare(D8, EMPTY);
  EXPECT_EQ(b->countMaterial(), 900);
  EXPECT_EQ(b->material, 900);
  EXPECT_EQ(b->numPieces, 13);

  // Of 31 pieces two leave (E1, C2) and two arrive (C4, C5), so the total stays 31 and White stays
  // at 16. A missing king is recorded as square 0.
  b->setSquare(E1, EMPTY);
  b->setSquare(C2, EMPTY);
  b->setSquare(C4, WPAWN);
  b->setSquare(C5, WPAWN);
  b->countMaterial();
  EXPECT_EQ(b->whiteKingSquare, 0);
  EXPECT_EQ(b->whitePawnsOnFile[3], 2);
  EXPECT_EQ(b->totalPieces, 31);
  EXPECT_EQ(b->whitePieceCount, 16);
}

TEST(BoardState, CountMaterialTruncatesToSixteenBits) {
  // 64 white queens are 57600 centipawns: the sum is returned, the field wraps.
  auto b = boardWith({});
  for (int s = 1; s <= 64; ++s) b->setSquare((int8_t)s, WQUEEN);
  EXPECT_EQ(b->countMaterial(), 57600);
  // 57600 is above the signed 16-bit limit of 32767 and becomes 57600 - 65536 = -7936.
  EXPECT_EQ(b->material, (int16_t)57600);
}

// Positions that differ in side to move, castling rights or en-passant square share a key, so the
// transposition table has to compare those fields separately.
TEST(BoardState, HashCodeCoversOnlyThePieces) {
  auto a = initialBoard();
  auto b = initialBoard();
  b->sideToMove = BLACK;
  b->whiteShortCastle = b->blackLongCastle = 0;
  b->enPassantSquare = E4;
  b->HashCode();
  EXPECT_EQ(a->hashKey, b->hashKey);
  EXPECT_EQ(a->pawnHashKey, b->pawnHashKey);

  // Keys are XORs of one key per piece, so an empty board gives 0 and the order of the pieces does
  // not matter. Only pawns, of either colour, enter the pawn key.
  auto empty = boardWith({});
  EXPECT_EQ(empty->hashKey, 0u);
  auto kings = boardWith({{E1, WKING}, {E8, BKING}, {D4, WKNIGHT}});
  EXPECT_EQ(kings->pawnHashKey, 0u);
  EXPECT_EQ(kings->hashKey, (uint32_t)(theHash->keys[E1][WKING] ^ theHash->keys[E8][BKING] ^
                                       theHash->keys[D4][WKNIGHT]));
  auto pawn = boardWith({{E1, WKING}, {E8, BKING}, {D4, BPAWN}});
  EXPECT_EQ(pawn->pawnHashKey, (uint32_t)theHash->keys[D4][BPAWN]);
}

TEST(BoardState, UpdateHashCodeLeavesPawnKeyAlone) {
  auto b = initialBoard();
  const uint32_t key = b->hashKey, pawnKey = b->pawnHashKey;
  b->UpdateHashCode(G1, F3, WKNIGHT);
  EXPECT_EQ(b->hashKey, key ^ (uint32_t)(theHash->keys[G1][WKNIGHT] ^ theHash->keys[F3][WKNIGHT]));
  EXPECT_EQ(b->getHashCode(), b->hashKey);
  EXPECT_EQ(b->pawnHashKey, pawnKey);
}

// The search includes the start square and runs upward without wrapping: from 1 the white rook is
// A1, from 2 it is H1, from 9 there is none.
TEST(BoardState, FindHelpers) {
  auto b = initialBoard();
  EXPECT_EQ(b->findPiece(0, WROOK), -1);
  EXPECT_EQ(b->findPiece(65, WROOK), -1);
  EXPECT_EQ(b->findPiece(-3, WROOK), -1);
  EXPECT_EQ(b->findPiece(1, WROOK), A1);
  EXPECT_EQ(b->findPiece(2, WROOK), H1);
  EXPECT_EQ(b->findPiece(9, WROOK), -1);
  EXPECT_EQ(b->findPiece(1, BKING), E8);
  EXPECT_EQ(b->findPiece(64, BROOK), H8);

  // Valid files are the lower-case letters a to h; '`' and 'i' are the characters just outside and
  // catch an off-by-one limit.
  const struct { char c; int piece, square; } files[] = {
      {'e', WPAWN, E2}, {'a', BROOK, A8}, {'b', WKNIGHT, B1}, {'c', WKNIGHT, -1}, {'i', WPAWN, -1},
      {'E', WPAWN, -1}, {'`', WPAWN, -1}};
  for (const auto& c : files) EXPECT_EQ(b->findPieceFile(c.c, (int8_t)c.piece), c.square) << c.c;

  const struct { char c; int piece, square; } rows[] = {
      {'1', WROOK, A1}, {'8', BKNIGHT, B8}, {'7', BPAWN, A7}, {'2', BPAWN, -1}, {'0', WROOK, -1},
      {'9', BROOK, -1}, {'a', WROOK, -1}};
  for (const auto& c : rows) EXPECT_EQ(b->findPieceRow(c.c, (int8_t)c.piece), c.square) << c.c;
}

// The checks that the make/unmake tests and the debug build rely on must see
// every corrupted summary.
TEST(BoardState, ConsistencyCheckSeesEachSummary) {
  // Some entries aim at places that are easy to miss: the top bit of the pawn key, the unused file
  // slot 0, an E4 bit with no piece behind it, and B1 claimed by a black knight while the white
  // one stands there.
  const std::function<void(BitBoard&)> corruptions[] = {
      [](BitBoard& b) { b.material += 1; },
      [](BitBoard& b) { b.numPieces -= 1; },
      [](BitBoard& b) { b.hashKey ^= 1; },
      [](BitBoard& b) { b.pawnHashKey ^= 0x80000000u; },
      [](BitBoard& b) { b.whitePawnsOnFile[4] += 1; },
      [](BitBoard& b) { b.blackPawnsOnFile[0] = 1; },
      [](BitBoard& b) { b.whitePieceCount += 1; },
      [](BitBoard& b) { b.totalPieces -= 1; },
      [](BitBoard& b) { b.blackKingSquare = D8; },
      [](BitBoard& b) { b.whitePieces |= squareBit[E4]; },
      [](BitBoard& b) { b.blackKnights |= squareBit[B1]; },
  };
  int i = 0;
  for (const auto& corrupt : corruptions) {
    auto b = initialBoard();
    ASSERT_TRUE(b->isConsistent());
    corrupt(*b);
    EXPECT_FALSE(b->isConsistent()) << "corruption " << i++;
  }
}

TEST(BoardState, SamePositionSeesEachMember) {
  // Each change differs from the initial value, so it must show. plyCount and fiftyCounter belong
  // to the comparison too, so a test that compares with a saved copy also catches a counter left
  // altered.
  const std::function<void(BitBoard&)> changes[] = {
      [](BitBoard& b) { b.whiteKnights ^= 1; },      [](BitBoard& b) { b.blackQueens ^= 1; },
      [](BitBoard& b) { b.blackPieces ^= 1; },       [](BitBoard& b) { b.whitePawnsOnFile[8] = 0; },
      [](BitBoard& b) { b.blackPawnsOnFile[1] = 0; }, [](BitBoard& b) { b.plyCount = 1; },
      [](BitBoard& b) { b.pawnHashKey ^= 4; },       [](BitBoard& b) { b.fiftyCounter = 3; },
      [](BitBoard& b) { b.numPieces = 2; },          [](BitBoard& b) { b.material = 5; },
      [](BitBoard& b) { b.enPassantSquare = E4; },   [](BitBoard& b) { b.blackLongCastle = 0; },
      [](BitBoard& b) { b.sideToMove = BLACK; },     [](BitBoard& b) { b.whiteKingSquare = 0; },
      [](BitBoard& b) { b.blackPieceCount = 0; },    [](BitBoard& b) { b.hashKey ^= 4; },
  };
  auto reference = initialBoard();
  int i = 0;
  for (const auto& change : changes) {
    auto b = initialBoard();
    ASSERT_TRUE(b->samePosition(*reference));
    change(*b);
    EXPECT_FALSE(b->samePosition(*reference)) << "change " << i++;
  }
}

}  // namespace
