// Positions that edit mode lets a user build but no game reaches: kings
// missing, doubled or capturable, pawns on the back ranks. The engine must
// search them and go on; debug builds check the board after every move.
#include <gtest/gtest.h>

#include <string>

#include "interface/session.h"
#include "stress/stress.h"

namespace {

struct OddPosition {
  const char* name;
  Lines words;  // ends with a search that plays a move
};

const OddPosition kPositions[] = {
    {"side not to move in check", {"force", "d2d4", "edit", "c", "Nf3", ".", "sd 3", "go"}},
    {"no kings", {"force", "edit", "#", "Qd1", "c", "Qd8", ".", "sd 3", "go"}},
    {"two white kings", {"force", "edit", "#", "Ke1", "Ke8", "c", "Ka5", "Pa1", ".", "sd 3", "go"}},
    {"pawns on the back ranks", {"force", "edit", "#", "Ke1", "Ph8", "Pa1", "c", "Ke8", "Ph1", "Pa8", ".", "sd 3", "go"}},
};

TEST(StressSetUp, ImpossiblePositionsAreSearchedAndPlayed) {
  for (const OddPosition& p : kPositions) {
    Session s;
    s.sendAll(p.words);
    auto out = s.engine.readUntil(isMoveLine, kStressReplyMs);
    EXPECT_TRUE(out) << p.name << "\n" << s.engine.transcriptText();
    s.sendAll({"legal", "bd", "escapes", "undo", "quit"});
    EXPECT_EQ(s.engine.waitExit(kStressReplyMs), 0) << p.name;
  }
}

// A search that takes a king makes and unmakes that capture; the board's
// self-check has to accept the piece count it leaves.
TEST(StressSetUp, TakingAKingKeepsTheBoardConsistent) {
  BitBoard board;
  board.initBoard();
  board.HashCode();
  board.setSquare(F3, BKNIGHT);
  board.sideToMove = BLACK;
  board.countMaterial();
  board.HashCode();
  const int pieces = board.numPieces;
  Move takeKing(F3, E1, 0, 0, BKNIGHT);
  board.MakeMove(&takeKing);
  EXPECT_EQ(board.whiteKing, 0u);
  EXPECT_TRUE(board.isConsistent());
  board.UnmakeMove(&takeKing);
  EXPECT_TRUE(board.isConsistent());
  EXPECT_EQ(board.numPieces, pieces);
}

}  // namespace
