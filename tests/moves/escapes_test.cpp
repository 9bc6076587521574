/*
 * Compares what genEscapes prints with the exact text expected. For a single check that is a grid
 * marking the squares between checker and king, then the escaping moves, one per line. Each run
 * captures standard output, checks that the board was left as it was, and reports how many moves
 * the returned list still holds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "moves/movetexts.h"
#include "moves/rules.h"

namespace {

// Rows run from rank 8 down to rank 1 with file a on the left, nine characters each with the line
// break. Keeping the first 63 leaves ranks 8 to 2, so a case can supply its own rank 1.
const char* kEmptyGrid =
    "00000000\n00000000\n00000000\n00000000\n00000000\n00000000\n00000000\n00000000\n";

struct EscapeRun {
  std::string output;
  int left;  // moves still in the returned list
};

EscapeRun escapes(const char* fen) {
  auto board = fenBoard(fen);
  if (!board) return {"bad fen", -1};
  auto before = std::make_unique<BitBoard>(*board);
  testing::internal::CaptureStdout();
  std::unique_ptr<MoveList> list(genEscapes(board.get()));
  std::string output = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(board->samePosition(*before)) << fen;
  return {output, list->count};
}

TEST(Escapes, Printouts) {
  struct Case {
    const char* fen;
    std::string output;
    const char* why;
  } cases[] = {
      {"4k3/8/8/8/8/8/8/r3K3 w - - 0 1",
       std::string(kEmptyGrid).substr(0, 63) + "01110000\n" + "e1f2\ne1e2\ne1d2\n",
       "rook check along the rank: f1 stays on its line"},
      {"4k3/8/8/8/8/5n2/4P3/4K3 w - - 0 1", std::string(kEmptyGrid) + "e2f3\ne1f2\ne1f1\ne1d1\n",
       "knight check: nothing between, the pawn takes"},
      {"4k3/8/8/3pP3/2K5/8/8/8 w - d6 0 1",
       std::string(kEmptyGrid) + "e5d6\nc4d4\nc4b4\nc4d3\nc4c3\nc4b3\nc4d5\nc4c5\nc4b5\n",
       "en passant takes the checking pawn first"},
      {"k4n2/4P3/6K1/8/8/8/8/8 w - - 0 1",
       std::string(kEmptyGrid) + "e7f8b\ne7f8n\ne7f8r\ne7f8q\ng6h6\ng6f6\ng6h5\ng6g5\ng6f5\ng6g7\ng6f7\n",
       "taking the checker on the last rank promotes"},
      {"7k/8/8/b7/8/8/8/4K3 w - - 0 1",
       "00000000\n00000000\n00000000\n00000000\n01000000\n00100000\n00010000\n00000000\n"
       "e1f2\ne1e2\ne1f1\ne1d1\n",
       "bishop check along the diagonal"},
  };
  for (const Case& c : cases) {
    EscapeRun run = escapes(c.fen);
    EXPECT_EQ(run.output, c.output) << c.why;
    // The printed moves are expected to be gone from the returned list.
    EXPECT_EQ(run.left, 0) << c.why;
  }
}

TEST(Escapes, SilentCases) {
  EscapeRun black = escapes("4k3/8/8/8/8/8/8/r3K3 b - - 0 1");
  EXPECT_EQ(black.output, "");
  EXPECT_EQ(black.left, 0);
  // Rook and knight: the king's steps stay in the list, nothing is printed.
  EscapeRun twice = escapes("4k3/8/8/8/8/3n4/8/r3K3 w - - 0 1");
  EXPECT_EQ(twice.output, "");
  // The two steps are d2 and e2: the rook covers d1 and, through the king, f1, while the knight
  // covers f2.
  EXPECT_EQ(twice.left, 2);
}

}  // namespace
