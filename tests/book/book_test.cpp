// -createbook through the real binary, in a folder of its own: the games of
// a PGN file and of plain move lines come back from Quorvath.obk as entries
// with their counts.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "board/boardsetup.h"
#include "book/polyglot.h"
#include "positions/tempdir.h"
#include "support/engine_process.h"

namespace {

// 65,600 games under a sanitizer on a slow machine take a while: only a hang
// may exceed this.
const int kTimeoutMs = waitMs(120000);

// Comments, variations (nested, with comments), NAGs, marks, move numbers in
// every form, a game set up from a FEN (skipped), an under-promotion in PGN
// form from a file with two pawns, and plain lines of moves.
const char* const kGames =
    "[Event \"one\"]\n"
    "[Site \"a [bracket] \\\"quoted\\\" site\"]\n"
    "[Result \"1-0\"]\n"
    "\n"
    "1. e4 {a comment (with a parenthesis} e5 2. Nf3! (2. f4 exf4 (2... d5 {deep}) 3. Nf3) 2... Nc6 $1\n"
    "3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7 1-0\n"
    "\n"
    "[Event \"two\"]\n"
    "1.e4 e5 2.Nf3 Nc6 3.Bc4?! Bc5 ; 4.b4 is only a comment\n"
    "4.d3 0-1\n"
    "\n"
    "[Event \"set up\"]\n"
    "[FEN \"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\"]\n"
    "1. e4 e5 *\n"
    "\n"
    "[Event \"promotion\"]\n"
    "1. a4 b5 2. axb5 a6 3. bxa6 Bb7 4. axb7 Nc6 5. bxa8=N+ *\n"
    "% an escaped line: e4 e5\n"
    "d4 d5 c4\n"
    "e2e4 xx e7e5\n"
    "Nf3 Nf6 Ng1 Ng8 Nf3 Nf6 Ng1 Ng8 Nf3 Nf6 Ng1 Ng8 Nf3 Nf6 Ng1 Ng8 Nf3 Nf6 Ng1 Ng8 Nf3 Nf6\n";

// Written out by hand: to-file, to-rank, from-file, from-rank, promotion.
uint16_t codeOf(const std::string& text) {
  const int promotion = text.size() > 4 ? int(std::string(" nbrq").find(text[4])) : 0;
  return uint16_t((text[2] - 'a') | (text[3] - '1') << 3 | (text[0] - 'a') << 6 | (text[1] - '1') << 9 |
                  promotion << 12);
}

uint64_t keyAfter(const std::string& moves) { return polyglotKey(*afterMoves(moves)); }

using Counts = std::map<std::pair<uint64_t, uint16_t>, int>;

// Every entry the games above must give: the moves before, the book move as
// the format codes it, how often it was played there.
Counts expectedCounts() {
  const std::string ruy = "e2e4 e7e5 g1f3 b8c6 ";
  const std::string wing = "a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6";
  const struct {
    std::string before;
    const char* move;
    int count;
  } entries[] = {
      {"", "e2e4", 3}, {"", "a2a4", 1}, {"", "d2d4", 1},
      // The knights' dance returns to the initial position four times; its
      // 21st and 22nd plies are past the book's depth.
      {"", "g1f3", 5}, {"g1f3", "g8f6", 5}, {"g1f3 g8f6", "f3g1", 5}, {"g1f3 g8f6 f3g1", "f6g8", 5},
      {"e2e4", "e7e5", 2}, {"e2e4 e7e5", "g1f3", 2}, {"e2e4 e7e5 g1f3", "b8c6", 2},
      {ruy, "f1b5", 1}, {ruy + "f1b5", "a7a6", 1}, {ruy + "f1b5 a7a6", "b5a4", 1},
      {ruy + "f1b5 a7a6 b5a4", "g8f6", 1},
      {ruy + "f1b5 a7a6 b5a4 g8f6", "e1h1", 1},  // castling as the king takes its rook
      {ruy + "f1b5 a7a6 b5a4 g8f6 e1g1", "f8e7", 1},
      {ruy, "f1c4", 1}, {ruy + "f1c4", "f8c5", 1}, {ruy + "f1c4 f8c5", "d2d3", 1},
      {"a2a4", "b7b5", 1}, {"a2a4 b7b5", "a4b5", 1}, {"a2a4 b7b5 a4b5", "a7a6", 1},
      {"a2a4 b7b5 a4b5 a7a6", "b5a6", 1}, {"a2a4 b7b5 a4b5 a7a6 b5a6", "c8b7", 1},
      {"a2a4 b7b5 a4b5 a7a6 b5a6 c8b7", "a6b7", 1}, {"a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7", "b8c6", 1},
      {wing, "b7a8n", 1},
      {"d2d4", "d7d5", 1}, {"d2d4 d7d5", "c2c4", 1},
  };
  Counts counts;
  for (const auto& e : entries) counts[{keyAfter(e.before), codeOf(e.move)}] += e.count;
  return counts;
}

std::vector<BookEntry> entriesOfFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<BookEntry> entries;
  EXPECT_EQ(bytes.size() % kBookEntryBytes, 0u);
  for (std::size_t at = 0; at + kBookEntryBytes <= bytes.size(); at += kBookEntryBytes)
    entries.push_back(bookEntryAt(reinterpret_cast<const unsigned char*>(bytes.data() + at)));
  return entries;
}

std::vector<std::string> createBook(const TempDir& dir, const std::string& input) {
  EngineProcess engine(QUORVATH_BINARY, {"-createbook", input}, EngineProcess::Stderr::Discard, dir.path());
  engine.closeInput();
  auto lines = engine.readToEof(kTimeoutMs).value_or(engine.transcript());
  EXPECT_EQ(engine.waitExit(kTimeoutMs), 0);
  return lines;
}

const std::vector<std::string> kWritten = {"Creating Quorvath openingbook", "Parsing openings...",
                                           "Openingbook written to Quorvath.obk"};

TEST(BookTest, GamesComeBackAsSortedEntriesWithTheirCounts) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  EXPECT_EQ(createBook(dir, dir.write("games.pgn", kGames)), kWritten);

  const std::vector<BookEntry> entries = entriesOfFile(dir.path() + "/Quorvath.obk");
  EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(),
                             [](const BookEntry& a, const BookEntry& b) { return a.key < b.key; }));
  Counts got;
  for (const BookEntry& e : entries) {
    EXPECT_EQ(e.learn, 0u);
    got[{e.key, e.move}] += e.weight;
  }
  EXPECT_EQ(got.size(), entries.size()) << "a position and move entered twice";
  EXPECT_EQ(got, expectedCounts());
}

// A move played more often than a weight can hold stays at the largest weight.
TEST(BookTest, WeightsStopAtTheirLargestValue) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  std::string lines;
  for (int i = 0; i < 65600; ++i) lines += "e4\n";
  EXPECT_EQ(createBook(dir, dir.write("many.txt", lines + "d4\n")), kWritten);
  const std::vector<BookEntry> entries = entriesOfFile(dir.path() + "/Quorvath.obk");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].move, codeOf("e2e4")) << "the most played move comes first";
  EXPECT_EQ(entries[0].weight, 65535);
  EXPECT_EQ(entries[1].weight, 1);
}

// A line is read whole however long: the moves after a long comment count,
// and a long line of moves without numbers is still one game.
TEST(BookTest, LongLinesAreReadWhole) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string text = "e4 {" + std::string(300, 'x') + "} e5 Nf3" + std::string(300, ' ') + "Nc6\n";
  EXPECT_EQ(createBook(dir, dir.write("long.txt", text)), kWritten);
  Counts got;
  for (const BookEntry& e : entriesOfFile(dir.path() + "/Quorvath.obk")) got[{e.key, e.move}] = e.weight;
  const Counts expected = {{{keyAfter(""), codeOf("e2e4")}, 1},
                           {{keyAfter("e2e4"), codeOf("e7e5")}, 1},
                           {{keyAfter("e2e4 e7e5"), codeOf("g1f3")}, 1},
                           {{keyAfter("e2e4 e7e5 g1f3"), codeOf("b8c6")}, 1}};
  EXPECT_EQ(got, expected);
}

// A book that cannot be written is a failure, and no file is left behind;
// one line gives the system's reason.
TEST(BookTest, UnwritableBookIsReported) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string input = dir.write("games.pgn", kGames);
  ASSERT_EQ(mkdir((dir.path() + "/Quorvath.obk").c_str(), 0755), 0);
  EXPECT_EQ(createBook(dir, input),
            (std::vector<std::string>{"Creating Quorvath openingbook", "Parsing openings...",
                                      "Openingbook Quorvath.obk could not be written: Is a directory",
                                      "Openingbook could not be created",
                                      "Error parsing file \"" + input + "\""}));
}

// An endless input is one game that never ends: reading stops at the bound
// on a game's length, with the failure lines and no book.
TEST(BookTest, EndlessInputStopsWithTheFailureLines) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  for (const std::string& input : {std::string("/dev/zero"), dir.path() + "/moves.txt"}) {
    if (input != "/dev/zero") {
      std::string numbered;  // 4.5 MiB of one numbered game
      for (int n = 1; numbered.size() < (9u << 19); ++n) numbered += std::to_string(n) + ". Nf3 Nf6 ";
      dir.write("moves.txt", numbered);
    }
    EXPECT_EQ(createBook(dir, input),
              (std::vector<std::string>{"Creating Quorvath openingbook", "Parsing openings...",
                                        "Openingbook could not be created",
                                        "Error parsing file \"" + input + "\""}))
        << input;
    struct stat st;
    EXPECT_NE(stat((dir.path() + "/Quorvath.obk").c_str(), &st), 0) << input;
  }
}

}  // namespace
