// Hostile files: truncated records, very long lines, binary bytes, an empty
// file and a directory. Each must end without a crash, a write outside the
// reader's arrays or an endless loop (run under AddressSanitizer by the
// sanitizer build).
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "board/bitboard.h"
#include "positions/chessreader.h"
#include "positions/load.h"
#include "positions/tempdir.h"
#include "search/search.h"

namespace {

const std::string kFen = "rnbqkbnr/pp2pppp/8/2ppP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3\n";
const std::string kEpd =
    "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - bm Qxf7#; id \"X.002\";\n";

bool validPiece(int8_t p) { return (p >= 0 && p <= 6) || (p >= 8 && p <= 13); }

// Reads records until the end, as the test runner does. Every call consumes
// at least one byte, so more calls than bytes means the reader loops.
int readAll(ChessReader& reader, size_t bytes) {
  int records = 0;
  for (size_t calls = 0; !reader.EndOfFile(); ++calls) {
    if (calls > bytes + 1) {
      ADD_FAILURE() << "reader does not reach the end";
      break;
    }
    if (reader.getNextPosition()) {
      ++records;
      EXPECT_EQ(reader.board[0], 0);
      for (int s = 1; s <= 64; ++s) EXPECT_TRUE(validPiece(reader.getSquare(s)));
      EXPECT_GE(reader.getEnPassant(), 0);
      EXPECT_LE(reader.getEnPassant(), 64);
      delete[] reader.getBestMove();
      delete[] reader.getId();
    }
  }
  return records;
}

class ReaderRobustness : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.ok()); }

  int readFile(const std::string& fileName, const std::string& bytes) {
    std::vector<char> name = mutableName(dir.write(fileName, bytes));
    ChessReader reader;
    EXPECT_TRUE(reader.openFile(name.data()));
    return readAll(reader, bytes.size());
  }

  // What load announces for the file.
  std::string loadFile(const std::string& path) {
    std::vector<char> name = mutableName(path);
    auto board = std::make_unique<BitBoard>();
    return loadGame(*theSearch, name.data(), board.get());
  }

  TempDir dir;
};

TEST_F(ReaderRobustness, TruncatedAtEveryByte) {
  for (const std::string* record : {&kFen, &kEpd}) {
    const char* type = record == &kFen ? "cut.fen" : "cut.epd";
    for (size_t n = 0; n <= record->size(); ++n) {
      std::string cut = record->substr(0, n);
      int records = readFile(type, cut);
      EXPECT_LE(records, 1) << type << " cut at " << n;
      std::string said = loadFile(dir.path() + "/" + type);
      EXPECT_TRUE(said.rfind("Position loaded", 0) == 0 ||
                  said.find(" is corrupt or is not a fen or epd-file\n") != std::string::npos)
          << type << " cut at " << n << ": " << said;
    }
  }
}

TEST_F(ReaderRobustness, VeryLongLines) {
  std::string placement(10000, 'p');
  placement += " w - - 0 1\n";
  EXPECT_EQ(readFile("long.fen", placement), 1);

  std::string slashes(10000, '/');
  EXPECT_EQ(readFile("slash.fen", slashes + "K w - - 0 1\n"), 1);

  // A clock of ten thousand digits must not overflow.
  std::string clock = "8/8/8/8/8/8/8/8 w - - " + std::string(10000, '9') + " 1\n";
  EXPECT_EQ(readFile("clock.fen", clock), 1);

  // Operations longer than the buffer: the surplus is read as further input.
  std::string operations = kEpd.substr(0, kEpd.size() - 1) + std::string(10000, 'x') + "\n";
  EXPECT_GE(readFile("long.epd", operations), 1);
}

TEST_F(ReaderRobustness, BinaryBytes) {
  std::mt19937 random(12345);
  for (int round = 0; round < 40; ++round) {
    std::string bytes(1 + random() % 600, '\0');
    for (char& c : bytes) c = (char)(random() & 0xff);
    // Some rounds start with a valid prefix so the later fields get garbage too.
    if (round % 2 == 0) bytes = kEpd.substr(0, random() % kEpd.size()) + bytes;
    readFile(round % 3 == 0 ? "bin.fen" : "bin.epd", bytes);
  }
}

TEST_F(ReaderRobustness, EmptyFile) {
  std::vector<char> name = mutableName(dir.write("empty.epd", ""));
  ChessReader reader;
  ASSERT_TRUE(reader.openFile(name.data()));
  EXPECT_FALSE(reader.getNextPosition());
  EXPECT_TRUE(reader.EndOfFile());
  std::string path = dir.path() + "/empty.epd";
  EXPECT_EQ(loadFile(path), lowered(path) + " is corrupt or is not a fen or epd-file\n");
}

// A directory opens for reading on Linux, but every read fails.
TEST_F(ReaderRobustness, DirectoryAsName) {
  std::string path = dir.path() + "/suite.epd";
  ASSERT_TRUE(std::filesystem::create_directory(path));
  std::vector<char> name = mutableName(path);
  ChessReader reader;
  if (reader.openFile(name.data())) {
    EXPECT_FALSE(reader.getNextPosition());
    EXPECT_TRUE(reader.EndOfFile());
    EXPECT_EQ(readAll(reader, 0), 0);
  }
  std::string said = loadFile(path);
  EXPECT_TRUE(said.find(" is corrupt or is not a fen or epd-file\n") != std::string::npos ||
              said.rfind("Could not open file", 0) == 0)
      << said;
}

// A device is no position file; within a file, an endless field is refused
// instead of read for ever.
TEST_F(ReaderRobustness, EndlessStreamIsRefused) {
  std::string said = loadFile("/dev/zero");
  EXPECT_EQ(said, "Could not open file/dev/zero for reading\n");
  ChessReader reader;
  ASSERT_TRUE(reader.openText("8/8/8/8/8/8/8/K6k w - - 99999999999999999999 1", FEN_FILE));
  ASSERT_TRUE(reader.getNextPosition());
  EXPECT_GE(reader.getFifty(), 0);
  EXPECT_LE(reader.getFifty(), 1000000);
}

}  // namespace
