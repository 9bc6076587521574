// The record grammar, field by field, and the EPD operations.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "board/bitboard.h"
#include "positions/chessreader.h"
#include "positions/tempdir.h"

namespace {

const char* const kAfterE4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1\n";

// Uses EXPECT because ASSERT can only return from a void function; a failed open is recorded and
// the test goes on with the reader.
std::unique_ptr<ChessReader> readerOver(const std::string& text, FileType type) {
  auto reader = std::make_unique<ChessReader>();
  EXPECT_TRUE(reader->openText(text.c_str(), type));
  return reader;
}

// Takes over an array the reader allocated with new[] and frees it after copying. Null turns into
// a marker text, so that a missing operation can be told from an empty one.
std::string owned(char* text) {
  std::string s = text != nullptr ? text : "<null>";
  delete[] text;
  return s;
}

TEST(ReaderRecord, FenAfterE4) {
  auto r = readerOver(kAfterE4, FEN_FILE);
  ASSERT_TRUE(r->getNextPosition());
  EXPECT_EQ(r->getWhomToMove(), 0);
  // The reader stores the square of the pawn that made the double step, e4 = 29, and not the e3
  // written in the field.
  EXPECT_EQ(r->getEnPassant(), 29);
  EXPECT_EQ(r->getWhiteShortCastle(), 1);
  EXPECT_EQ(r->getWhiteLongCastle(), 1);
  EXPECT_EQ(r->getBlackShortCastle(), 1);
  EXPECT_EQ(r->getBlackLongCastle(), 1);
  EXPECT_EQ(r->getFifty(), 0);
  EXPECT_EQ(r->moveNumber, 1);
  EXPECT_EQ(r->getSquare(29), 6);   // e4
  EXPECT_EQ(r->getSquare(13), 0);   // e2
  EXPECT_EQ(r->getSquare(1), 3);    // a1
  EXPECT_EQ(r->getSquare(5), 1);    // e1
  EXPECT_EQ(r->getSquare(60), 9);   // d8
  EXPECT_EQ(r->getSquare(64), 10);  // h8
  EXPECT_EQ(r->getSquare(33), 0);
  // The only record: the next read finds the end.
  EXPECT_FALSE(r->getNextPosition());
  EXPECT_TRUE(r->EndOfFile());
}

// The rank in the field is 3 or 6, and the result lies on the pawn's own rank, 4 or 5: a3 gives a4
// = 25 and h6 gives h5 = 40. The character before a and the letter after h try both ends of the
// file range. A bad square does not refuse the record, it only reads as 0.
TEST(ReaderRecord, EnPassantField) {
  struct Case { const char* field; int square; } cases[] = {
      {"e3", 29}, {"d6", 36}, {"a3", 25}, {"h6", 40}, {"-", 0},
      // Not a square a pawn can have passed over: read as none.
      {"i3", 0}, {"e4", 0}, {"E3", 0}, {"`6", 0}, {"e9", 0},
  };
  for (const Case& c : cases) {
    // The board is empty and White is to move even for e3, so the field is judged by its text
    // alone, without looking for a pawn or matching the side.
    std::string fen = std::string("8/8/8/8/8/8/8/8 w - ") + c.field + " 0 1";
    auto r = readerOver(fen, FEN_FILE);
    ASSERT_TRUE(r->getNextPosition()) << c.field;
    EXPECT_EQ(r->getEnPassant(), c.square) << c.field;
  }
}

// The letters may come in any order and each sets its own flag: qK gives white short and black
// long. No rooks stand on the board, so the rights are taken as written.
TEST(ReaderRecord, CastlingField) {
  struct Case { const char* field; int ws, wl, bs, bl; } cases[] = {
      {"KQkq", 1, 1, 1, 1}, {"-", 0, 0, 0, 0}, {"qK", 1, 0, 0, 1}, {"Qk", 0, 1, 1, 0},
  };
  for (const Case& c : cases) {
    std::string fen = std::string("4k3/8/8/8/4P3/8/8/4K3 b ") + c.field + " e3 0 1";
    auto r = readerOver(fen, FEN_FILE);
    ASSERT_TRUE(r->getNextPosition()) << c.field;
    EXPECT_EQ(r->getWhiteShortCastle(), c.ws) << c.field;
    EXPECT_EQ(r->getWhiteLongCastle(), c.wl) << c.field;
    EXPECT_EQ(r->getBlackShortCastle(), c.bs) << c.field;
    EXPECT_EQ(r->getBlackLongCastle(), c.bl) << c.field;
    // A right value here shows that the castling field was read exactly to its end, since one
    // character too many or too few would shift this field.
    EXPECT_EQ(r->getEnPassant(), 29) << c.field;
  }
  // Castling rights of an earlier record do not leak into a later one.
  auto r = readerOver("8/8/8/8/8/8/8/8 w KQkq - 0 1\n8/8/8/8/8/8/8/8 w - - 0 1\n", FEN_FILE);
  ASSERT_TRUE(r->getNextPosition());
  ASSERT_TRUE(r->getNextPosition());
  EXPECT_EQ(r->getWhiteShortCastle() + r->getWhiteLongCastle() + r->getBlackShortCastle() +
                r->getBlackLongCastle(), 0);
}

// The reader wants the space after the en passant field even when no clocks follow, so the text
// ending in "w - -" is refused here, while setupFromFen accepts a text that ends there.
TEST(ReaderRecord, MalformedRecordsAreRefused) {
  const char* cases[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1",  // side x
      "8/8/8/8/8/8/8/8 W - - 0 1",                                 // side is case-sensitive
      "8/8/8/8/8/8/8/8 wKQkq - 0 1",                               // no space after side
      "8/8/8/8/8/8/8/8 w KQXkq - 0 1",                             // bad castling letter
      "8/8/8/8/8/8/8/8 w KQkq -0 1",                               // no space after en passant
      "8/8/8/8/8/8/8/8 w - -",                                     // ends before the clocks' space
      "8/8/8/8/8/8/8/8 w KQ",                                      // ends inside castling
      "8/8/8/8/8/8/8/8 w - e",                                     // ends inside en passant
      "8/8/8/8/8/8/8/8",                                           // ends inside placement
      "",
  };
  for (const char* text : cases) {
    auto r = readerOver(text, FEN_FILE);
    EXPECT_FALSE(r->getNextPosition()) << '"' << text << '"';
  }
}

// Squares past file h or below rank 1 are dropped; nothing is written outside
// the 64 squares, and unknown characters are skipped.
TEST(ReaderRecord, PlacementSurplusIsDropped) {
  auto r = readerOver(
      "RRRRRRRRRQ/8/8/8/8/8/8/8/8/qqqq w - - 0 1\n"
      "7KQ/x9?0/8/8/8/8/8/k7 w - - 0 1\n",
      FEN_FILE);
  ASSERT_TRUE(r->getNextPosition());
  // The first eight rooks fill a8 to h8, squares 57 to 64; the ninth and the queen run past file
  // h. The row of q comes after rank 1 is used up, so it must leave no piece either.
  for (int s = 57; s <= 64; ++s) EXPECT_EQ(r->getSquare(s), 3) << s;
  for (int s = 1; s <= 56; ++s) EXPECT_EQ(r->getSquare(s), 0) << s;
  // Squares start at 1, so index 0 stands for no square and has to stay empty.
  EXPECT_EQ(r->board[0], 0);
  EXPECT_EQ(r->enPassant, 0);
  EXPECT_EQ(r->whomToMove, 1);

  ASSERT_TRUE(r->getNextPosition());
  EXPECT_EQ(r->getSquare(64), 1);  // K on h8, the Q after it dropped
  EXPECT_EQ(r->getSquare(1), 8);   // k on a1
  int pieces = 0;
  for (int s = 1; s <= 64; ++s) pieces += r->getSquare(s) != 0;
  // Two pieces in all means that x, 9, ? and 0 in the second row placed nothing; only the digits 1
  // to 8 skip squares.
  EXPECT_EQ(pieces, 2);
}

// Each record must use up its line, including the blank after 40, or the next placement would
// start in the wrong spot.
TEST(ReaderRecord, ClocksOfSuccessiveFenRecords) {
  auto r = readerOver(
      "8/8/8/8/8/8/8/8 w - - 12 34\n"
      "8/8/8/8/8/8/8/8 b - - 7 40 \n"
      "8/8/8/8/8/8/8/8 w - - 99",
      FEN_FILE);
  ASSERT_TRUE(r->getNextPosition());
  EXPECT_EQ(r->getFifty(), 12);
  EXPECT_EQ(r->moveNumber, 34);
  ASSERT_TRUE(r->getNextPosition());
  EXPECT_EQ(r->getFifty(), 7);
  EXPECT_EQ(r->moveNumber, 40);
  // The end of the text inside the half-move clock completes the record.
  ASSERT_TRUE(r->getNextPosition());
  EXPECT_EQ(r->getFifty(), 99);
  EXPECT_TRUE(r->EndOfFile());
  EXPECT_FALSE(r->getNextPosition());
}

TEST(ReaderRecord, EpdOperations) {
  auto r = readerOver(
      "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - bm Qxf7#; id \"X.002\";\n"
      "8/8/8/8/8/8/8/8 b - - id \"no move\";\n",
      EPD_FILE);
  ASSERT_TRUE(r->getNextPosition());
  EXPECT_EQ(r->getWhomToMove(), 1);
  // EPD has no clocks, so the count stays 0 and the text after the en passant field goes to
  // operations, up to and with the newline.
  EXPECT_EQ(r->getFifty(), 0);
  EXPECT_EQ(owned(r->getBestMove()), "Qxf7#");
  EXPECT_EQ(owned(r->getId()), "X.002");
  EXPECT_EQ(std::string(r->operations), "bm Qxf7#; id \"X.002\";\n");
  ASSERT_TRUE(r->getNextPosition());
  // No bm operation gives null and not an empty text, so callers have to test for it.
  EXPECT_EQ(r->getBestMove(), nullptr);
  EXPECT_EQ(owned(r->getId()), "no move");
  EXPECT_FALSE(r->getNextPosition());
}

// A move text runs to the semicolon or to the end, so several moves stay together and a missing
// semicolon does no harm. Doubled quotes inside an id vanish. A bm with nothing after it gives an
// empty text, whereas no bm at all gives null.
TEST(ReaderRecord, OperationTexts) {
  struct Case { const char* operations; const char* bm; const char* id; } cases[] = {
      {"bm Qd1+; id \"WAC.001\";", "Qd1+", "WAC.001"},
      {"bm Nf3 Nc3; id \"a\"\"b\";", "Nf3 Nc3", "ab"},
      {"id \"first\"; bm e4", "e4", "first"},
      {"c0 \"valid\"; bm Rb8;", "Rb8", ""},  // "id" is found first inside "valid"
      {"bm", "", "<null>"},
      {"bm\n", "", "<null>"},
      {"", "<null>", "<null>"},
  };
  for (const Case& c : cases) {
    ChessReader r;
    // The operations are filled in directly, without opening a text, so only the two getters are
    // tested. Both read this buffer, so getBestMove must leave it intact for getId.
    strcpy(r.operations, c.operations);
    EXPECT_EQ(owned(r.getBestMove()), c.bm) << c.operations;
    EXPECT_EQ(owned(r.getId()), c.id) << c.operations;
  }
}

// Returns the zero-based place of the first match or -1, and tells capitals from small letters. An
// empty pattern matches at 0, even in an empty text. In "aab" the search for "ab" fails at 0 after
// one matching letter and must start again at 1.
TEST(ReaderRecord, TextFind) {
  struct Case { const char* text; const char* pattern; int at; } cases[] = {
      {"bm Qxf7#; id", "bm", 0}, {"bm Qxf7#; id", "id", 10}, {"abcabc", "ca", 2},
      {"abc", "abc", 0},         {"abc", "abcd", -1},        {"abc", "", 0},
      {"", "", 0},               {"", "a", -1},              {"aab", "ab", 1},
      {"abc", "C", -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChessReader::textFind(c.text, c.pattern), c.at) << c.text << " / " << c.pattern;
}

TEST(ReaderFile, NameClassification) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  struct Case { const char* name; FileType type; } cases[] = {
      {"POS.FEN", FEN_FILE}, {"suite.epd", EPD_FILE}, {"Game.Pgn", PGN_FILE}, {"posfen", FEN_FILE},
      {"notes.txt", OTHER_FILE},
  };
  for (const Case& c : cases) {
    // Every file holds the same FEN text, so the type can only come from the name. "posfen" shows
    // that no dot is needed before the ending.
    std::string path = dir.write(c.name, kAfterE4);
    std::vector<char> name = mutableName(path);
    ChessReader r;
    ASSERT_TRUE(r.openFile(name.data())) << c.name;
    EXPECT_EQ(r.fileType, c.type) << c.name;
    // The caller's name is lowered in place.
    EXPECT_EQ(std::string(name.data()), lowered(path));
  }
  std::vector<char> missing = mutableName(dir.path() + "/absent.fen");
  ChessReader r;
  EXPECT_FALSE(r.openFile(missing.data()));
  // A reader whose open failed counts as being at its end, so a loop that runs until EndOfFile
  // stops at once.
  EXPECT_TRUE(r.EndOfFile());
  EXPECT_FALSE(r.getNextPosition());
}

TEST(SetupFromFen, FourFieldsAndFailures) {
  auto board = std::make_unique<BitBoard>();
  // This text ends right after the en passant field; the missing clocks read as 0.
  ASSERT_TRUE(setupFromFen(board.get(), "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -"));
  EXPECT_EQ(board->sideToMove, 1);
  EXPECT_EQ(board->fiftyCounter, 0);
  EXPECT_EQ(board->enPassantSquare, 0);
  EXPECT_EQ(board->getSquare(33), 1);  // K on a5
  EXPECT_EQ(board->getSquare(40), 10);  // r on h5

  // Leading blanks and a closing newline are accepted. The values set here are also the baseline
  // for the refused texts below: Black to move, clock 5 and pawn square 29 all differ from what a
  // cleared board would show.
  ASSERT_TRUE(setupFromFen(board.get(), "  4k3/8/8/8/4P3/8/8/4K2R b K e3 5 40\n"));
  EXPECT_EQ(board->sideToMove, 0);
  EXPECT_EQ(board->enPassantSquare, 29);
  EXPECT_EQ(board->whiteShortCastle, 1);
  EXPECT_EQ(board->whiteLongCastle, 0);
  EXPECT_EQ(board->fiftyCounter, 5);

  // A refused text leaves the board as it was.
  for (const char* bad : {"4k3/8/8/8/8/8/8/4K3 x - -", "4k3/8/8/8", "", "4k3/8/8/8/8/8/8/4K3 w KX -"}) {
    // These fail at different depths, from the empty text to a bad letter in the castling field,
    // so nothing may reach the board until the whole record has been read.
    EXPECT_FALSE(setupFromFen(board.get(), bad)) << bad;
    EXPECT_EQ(board->sideToMove, 0) << bad;
    EXPECT_EQ(board->fiftyCounter, 5) << bad;
    EXPECT_EQ(board->enPassantSquare, 29) << bad;
  }
  EXPECT_FALSE(setupFromFen(board.get(), nullptr));
}

}  // namespace
