// The board display and the bitboard grid, byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "board/bitboard.h"
#include "board/boardsetup.h"

namespace {

// The board printed with the evaluation it is given (-1 when the test gives none).
std::string printed(const BitBoard& b, int eval = -1) {
  testing::internal::CaptureStdout();
  b.printASCII(eval);
  return testing::internal::GetCapturedStdout();
}

std::string printedBits(Bitboard set) {
  testing::internal::CaptureStdout();
  BitBoard::printBits(set);
  return testing::internal::GetCapturedStdout();
}

const std::string kSeparator = "-------------------------\n";

// A row is a bar and eight cells, each two characters and a bar, 25 characters in all.
std::string diagramLine(const std::string& cells) { return "|" + cells + "\n" + kSeparator; }

TEST(BoardPrint, InitialPosition) {
  auto b = initialBoard();
  const std::string empty = "  |  |  |  |  |  |  |  |";
  // Rank 8 comes first. The 14 equals the two sides' men other than kings and pawns, 7 each. The
  // hash is taken from the board, so its value is not fixed here.
  const std::string expected =
      "Hashvalue: " + std::to_string(b->hashKey) + "\n" + "Material: 0\n" + "Eval: 37\n" + "Numpieces: 14\n" +
      "Total pieces :32\n" + "W pieces :16\n" + "B pieces :16\n" + "WKing: 5, BKing:61\n" + kSeparator +
      diagramLine("BR|BN|BB|BQ|BK|BB|BN|BR|") + diagramLine("BP|BP|BP|BP|BP|BP|BP|BP|") + diagramLine(empty) +
      diagramLine(empty) + diagramLine(empty) + diagramLine(empty) + diagramLine("WP|WP|WP|WP|WP|WP|WP|WP|") +
      diagramLine("WR|WN|WB|WQ|WK|WB|WN|WR|");
  EXPECT_EQ(printed(*b, 37), expected);
  // The value is shown as the 16-bit score the search keeps.
  EXPECT_NE(printed(*b, -65536 + 12).find("\nEval: 12\n"), std::string::npos);
}

TEST(BoardPrint, SummariesAsTheBoardKeepsThem) {
  auto b = boardWith({{E1, WKING}, {H8, BKING}, {D4, BQUEEN}});
  // The top bit is set so that a signed 32-bit print would give a negative number instead of
  // 2147483649.
  b->hashKey = 0x80000001u;
  b->totalPieces = 40;  // printed as kept, not recounted
  const std::string out = printed(*b);
  EXPECT_NE(out.find("Hashvalue: 2147483649\n"), std::string::npos) << out;
  // White minus black: a lone black queen gives -900.
  EXPECT_NE(out.find("Material: -900\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Total pieces :40\n"), std::string::npos) << out;
  EXPECT_NE(out.find("WKing: 5, BKing:64\n"), std::string::npos) << out;
  EXPECT_NE(out.find("|  |  |  |BQ|  |  |  |  |\n"), std::string::npos) << out;
}

TEST(BoardPrint, OccupiedSquareWithoutPieceShortensItsRow) {
  auto b = boardWith({{E1, WKING}, {E8, BKING}});
  // C3 now counts as occupied though no piece was put there. Its cell is left out together with
  // its bar, so the row has seven cells; the line breaks in the search text keep a full row of
  // eight from matching.
  b->whitePieces |= squareBit[C3];
  const std::string out = printed(*b);
  EXPECT_NE(out.find("\n|  |  |  |  |  |  |  |\n"), std::string::npos) << out;
}

TEST(BoardPrint, Bits) {
  EXPECT_EQ(printedBits(0), "00000000\n00000000\n00000000\n00000000\n00000000\n00000000\n00000000\n00000000\n");
  EXPECT_EQ(printedBits(0x8040201008040201ULL),
            "00000001\n00000010\n00000100\n00001000\n00010000\n00100000\n01000000\n10000000\n");
  // Rank 8 is the top row and file a the left column, so h4 ends the fifth row.
  EXPECT_EQ(printedBits(squareBit[A8] | squareBit[C1] | squareBit[H4]),
            "10000000\n00000000\n00000000\n00000000\n00000001\n00000000\n00000000\n00100000\n");
}

}  // namespace
