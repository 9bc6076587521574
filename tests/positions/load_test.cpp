// Loading the first position of a file into the game board, with its messages.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/bitboard.h"
#include "board/move.h"
#include "positions/load.h"
#include "positions/tempdir.h"
#include "search/search.h"

namespace {

// Each test gets its own directory and a board in the starting position. theSearch is not built
// here, so a test sets the search fields it depends on itself.
class SearchLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running; with an empty path, write would aim
    // at the file system root.
    ASSERT_TRUE(dir.ok());
    board = std::make_unique<BitBoard>();
    board->initBoard();
    board->HashCode();
    board->countMaterial();
  }

  // Runs load on a file holding the text; returns the line it announces.
  std::string load(const std::string& fileName, const std::string& text) {
    std::string path = dir.write(fileName, text);
    return loadPath(path);
  }
  std::string loadPath(const std::string& path) {
    // Kept in a member because the reader lowers the buffer in place, and shownName reads it after
    // the load.
    name = mutableName(path);
    return loadGame(*theSearch, name.data(), board.get());
  }
  std::string shownName() const { return std::string(name.data()); }

  TempDir dir;
  std::unique_ptr<BitBoard> board;
  std::vector<char> name;
};

TEST_F(SearchLoad, FenAfterE4) {
  // Values no fresh game has, so the zeros expected below must come from the load.
  board->plyCount = 17;
  theSearch->repeatCount = 5;
  EXPECT_EQ(load("start.fen", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1\n"),
            "Position loaded\n");
  EXPECT_EQ(board->sideToMove, 0);
  // The board keeps the square of the pawn that moved, not the field behind it named in the FEN:
  // e4 is 3 * 8 + 5 = 29, while e3 would be 21.
  EXPECT_EQ(board->enPassantSquare, 29);
  EXPECT_EQ(board->whiteShortCastle, 1);
  EXPECT_EQ(board->whiteLongCastle, 1);
  EXPECT_EQ(board->blackShortCastle, 1);
  EXPECT_EQ(board->blackLongCastle, 1);
  EXPECT_EQ(board->fiftyCounter, 0);
  EXPECT_EQ(board->plyCount, 0);
  EXPECT_EQ(board->getSquare(29), 6);
  EXPECT_EQ(board->getSquare(13), 0);
  EXPECT_EQ(board->material, 0);
  EXPECT_TRUE(board->isConsistent());
  // The game record starts at the loaded position.
  EXPECT_EQ(theSearch->repeatCount, 0);
  // Fatal, since the next line dereferences the list.
  ASSERT_NE(theSearch->gameMoves, nullptr);
  EXPECT_TRUE(theSearch->gameMoves->Empty());
}

TEST_F(SearchLoad, EnPassantAfterBlackDoubleStep) {
  // 1. e4 c5 2. e5 d5: the pawn on e5 may take on d6.
  EXPECT_EQ(load("ep.fen", "rnbqkbnr/pp2pppp/8/2ppP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3\n"),
            "Position loaded\n");
  // Again the pawn's own square: d5 is 4 * 8 + 4 = 36, not d6, which is 44.
  EXPECT_EQ(board->enPassantSquare, 36);
  EXPECT_EQ(board->sideToMove, 1);
}

TEST_F(SearchLoad, NoCastlingThenEnPassant) {
  // The dash must use up the castling field alone, or e3 would not be read as the en-passant
  // field.
  EXPECT_EQ(load("nc.fen", "4k3/8/8/8/4P3/8/8/4K3 b - e3 0 1\n"), "Position loaded\n");
  EXPECT_EQ(board->whiteShortCastle + board->whiteLongCastle + board->blackShortCastle +
                board->blackLongCastle, 0);
  EXPECT_EQ(board->enPassantSquare, 29);
}

TEST_F(SearchLoad, EpdPrintsItsId) {
  EXPECT_EQ(load("mate.epd",
                 "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - bm Qxf7#; "
                 "id \"X.002\";\n"),
            "Position loaded: X.002\n");
  EXPECT_EQ(board->sideToMove, 1);
  EXPECT_EQ(board->getSquare(40), 2);  // queen on h5
  EXPECT_EQ(board->fiftyCounter, 0);
}

TEST_F(SearchLoad, CapitalNameIsFen) {
  EXPECT_EQ(load("POS.FEN", "8/8/8/3k4/8/8/3K4/8 w - - 12 40\n"), "Position loaded\n");
  // A count of 12 shows that the fifth field was read, so the capital ending was recognised.
  EXPECT_EQ(board->fiftyCounter, 12);
  EXPECT_EQ(board->getSquare(36), 8);
}

TEST_F(SearchLoad, TextFileReadsOnlyTheFirstFourFields) {
  EXPECT_EQ(load("pos.txt", "8/8/8/3k4/8/8/3K4/8 b - - 37 60\n"), "Position loaded\n");
  // The 37 in the file is ignored, while the side to move, the second field, is taken.
  EXPECT_EQ(board->fiftyCounter, 0);
  EXPECT_EQ(board->sideToMove, 0);
}

TEST_F(SearchLoad, FailuresLeaveTheGameAlone) {
  board->fiftyCounter = 42;
  uint32_t key = board->hashKey;
  // The placement is valid and only the side field is wrong, so a reader writing straight into the
  // board would already have changed it.
  std::string corrupt = load("BAD.FEN", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1\n");
  // The name has been lowered by then, and the message shows it so.
  EXPECT_EQ(corrupt, shownName() + " is corrupt or is not a fen or epd-file\n");
  EXPECT_NE(shownName().find("bad.fen"), std::string::npos);

  std::string missing = loadPath(dir.path() + "/Absent.fen");
  // Unlike the corrupt file's name, this one keeps its capital letter.
  EXPECT_EQ(missing, "Could not open file" + dir.path() + "/Absent.fen for reading\n");

  // Checked after both failures, so neither may have touched the board.
  EXPECT_EQ(board->fiftyCounter, 42);
  EXPECT_EQ(board->hashKey, key);
  EXPECT_EQ(board->sideToMove, 1);
  EXPECT_EQ(board->getSquare(13), 6);
}

}  // namespace
