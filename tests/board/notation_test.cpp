// Piece letters and square names: every letter and square both ways, and the
// characters that name none.
#include <gtest/gtest.h>

#include <memory>

#include "board/bitboard.h"
#include "board/notation.h"

namespace {

TEST(Notation, PieceLettersOfBothColours) {
  const struct { char white, black; int8_t code; } cases[] = {
      {'K', 'k', WKING}, {'Q', 'q', WQUEEN}, {'R', 'r', WROOK},
      {'N', 'n', WKNIGHT}, {'B', 'b', WBISHOP}, {'P', 'p', WPAWN}};
  for (const auto& c : cases) {
    EXPECT_EQ(whitePieceFromLetter(c.white), c.code) << c.white;
    EXPECT_EQ(whitePieceFromLetter(c.black), EMPTY) << c.black;
    EXPECT_EQ(pieceFromLetter(c.white), c.code) << c.white;
    EXPECT_EQ(pieceFromLetter(c.black), pieceOfSide(c.code, BLACK)) << c.black;
    EXPECT_EQ(pieceOfSide(c.code, WHITE), c.code);
  }
  EXPECT_EQ(pieceOfSide(WKING, BLACK), BKING);
  EXPECT_EQ(pieceOfSide(WPAWN, BLACK), BPAWN);
  for (char c : {'x', 'X', 'a', 'z', 'A', 'Z', '1', ' ', '\0', static_cast<char>('K' + 128)}) {
    EXPECT_EQ(pieceFromLetter(c), EMPTY) << int(c);
    EXPECT_EQ(whitePieceFromLetter(c), EMPTY) << int(c);
  }
}

TEST(Notation, PromotionLetters) {
  const struct { int8_t code; char letter; } cases[] = {
      {WQUEEN, 'q'}, {BQUEEN, 'q'}, {WROOK, 'r'}, {BROOK, 'r'}, {WKNIGHT, 'n'}, {BKNIGHT, 'n'},
      {WBISHOP, 'b'}, {BBISHOP, 'b'}, {WKING, '\0'}, {BPAWN, '\0'}, {EMPTY, '\0'}, {7, '\0'}};
  for (const auto& c : cases) EXPECT_EQ(promotionLetter(c.code), c.letter) << int(c.code);
}

TEST(Notation, EverySquareReadsBackItsName) {
  for (int s = 1; s <= 64; ++s) {
    char name[3] = {};
    writeSquareName(s, name);
    EXPECT_EQ(squareFromString(name), s) << name;
    EXPECT_EQ(squareFromName(name[0], name[1]), s) << name;
  }
  EXPECT_EQ(squareFromString("a1"), A1);
  EXPECT_EQ(squareFromString("e4xd5"), E4);
  EXPECT_EQ(squareFromString("h8"), H8);
}

TEST(Notation, TextsThatNameNoSquare) {
  for (const char* text : {"", "a", "a0", "a9", "i1", "`1", "A1", "1a", "xe4", "-"})
    EXPECT_EQ(squareFromString(text), 0) << '"' << text << '"';
  // After a character that is no file the second is not read, so a lone
  // character at the end of a buffer is safe.
  std::unique_ptr<char[]> lone(new char[1]{'x'});
  EXPECT_EQ(squareFromString(lone.get()), 0);
}

}  // namespace
