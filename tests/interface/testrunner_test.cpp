// The EPD test runner through the real binary: refusals, the per-position
// blocks, solving by either listed move, and the summary.
#include <gtest/gtest.h>

#include <string>

#include "interface/session.h"
#include "positions/tempdir.h"

namespace {

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

size_t countPrefix(const Lines& lines, const std::string& prefix) {
  size_t n = 0;
  for (const std::string& l : lines) n += startsWith(l, prefix);
  return n;
}

// Runs a suite and returns everything up to the last summary line.
Lines runSuite(Session& s, const std::string& depth, const std::string& file) {
  s.sendAll({"sd " + depth, "test " + file});
  auto out = s.engine.readUntil([](const std::string& l) { return startsWith(l, "Average NPS: "); }, waitMs(120000));
  if (!out) {
    ADD_FAILURE() << "no summary; transcript:\n" << s.engine.transcriptText();
    return {};
  }
  return *out;
}

// The six summary lines at the end of a run.
Lines summaryOf(const Lines& out) { return out.size() < 6 ? out : Lines(out.end() - 6, out.end()); }

TEST(InterfaceTestRunner, RefusalsAndFilesThatAreNoSuite) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  std::string epd = dir.write("Suite.epd", "6k1/5ppp/8/8/8/8/8/R5K1 w - - bm Ra8#; id \"m1\";\n");
  std::string fen = dir.write("Pos.fen", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1\n");
  std::string missing = dir.path() + "/Missing.epd";
  Session s;
  s.sendAll({"level 40 5 0", "test " + epd});
  EXPECT_EQ(s.sync(), Lines{"Testing can only be done with fixed depth or fixed time (commands sd and st)"});
  s.sendAll({"sd 3", "force", "test " + epd, "analyze", "test " + epd, "exit"});
  Lines refusals = s.sync();
  EXPECT_EQ(countPrefix(refusals, "Testing is not possible in force or analyze mode"), 2u);
  EXPECT_EQ(countPrefix(refusals, "Position loaded"), 0u);
  s.sendAll({"new", "sd 3", "test " + fen, "test " + missing});
  EXPECT_EQ(s.sync(), (Lines{lowered(fen) + " is not an EPD file",
                             "Could not open file" + missing + " for reading"}));
}

TEST(InterfaceTestRunner, EmptySuiteSummary) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  std::string epd = dir.write("empty.epd", "");
  Session s;
  Lines want = {"Test " + lowered(epd) + " completed (Quorvath v1.31)", "Number of test positions: 0",
                "Number of solutions found: 0", "Total number of nodes considered: 0",
                "Average searchdepth: 0.00", "Average NPS: 0"};
  EXPECT_EQ(runSuite(s, "3", epd), want);
}

TEST(InterfaceTestRunner, EitherBestMoveSolvesAndUnreadableOnesDoNot) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  std::string epd = dir.write("four.epd",
                              "6k1/5ppp/8/8/8/8/8/R5K1 w - - bm Rb1 Ra8#; id \"two.1\";\n"
                              "8/4P3/8/8/8/8/k7/4K3 w - - bm e8=Q; id \"promo\";\n"
                              "6k1/5ppp/8/8/8/8/8/R5K1 w - - bm Ke3 Ra8#; id \"bad\";\n"
                              "4k3/8/8/8/8/8/8/4K2R w K - id \"none\";\n");
  Session s;
  Lines out = runSuite(s, "3", epd);
  ASSERT_GE(out.size(), 6u);
  EXPECT_TRUE(contains(out, "Position loaded: two.1 Best move: Rb1 Ra8#"));
  EXPECT_TRUE(contains(out, "Position loaded: promo Best move: e8=Q"));
  EXPECT_TRUE(contains(out, "Position loaded: none "));
  EXPECT_TRUE(contains(out, "move a1a8"));
  // A best move that names no legal move gets one line and solves nothing;
  // the next word is still tried.
  EXPECT_EQ(countPrefix(out, "Illegal move: "), 1u);
  EXPECT_TRUE(contains(out, "Illegal move: Ke3"));
  EXPECT_EQ(countIf(out, isMoveLine), 4u);
  EXPECT_EQ(countPrefix(out, "WKing: "), 4u);
  Lines summary = summaryOf(out);
  EXPECT_EQ(summary[0], "Test " + lowered(epd) + " completed (Quorvath v1.31)");
  EXPECT_EQ(summary[1], "Number of test positions: 4");
  EXPECT_EQ(summary[2], "Number of solutions found: 3");
  EXPECT_TRUE(startsWith(summary[3], "Total number of nodes considered: "));
  EXPECT_TRUE(startsWith(summary[4], "Average searchdepth: "));
  EXPECT_EQ(summary[4].substr(summary[4].size() - 3, 1), ".");
  // The engine is idle afterwards with the last position on the board.
  EXPECT_TRUE(s.engine.readFor(300).empty());
  EXPECT_EQ(s.board()[sq("h1")], "WR");
}

TEST(InterfaceTestRunner, WinAtChessOpeningPositionsGiveTheSameCountEveryRun) {
  const std::string suite = std::string(QUORVATH_SOURCE_DIR) + "/tests/interface/fixtures/wac20.epd";
  std::string solved[2];
  for (std::string& count : solved) {
    Session s;
    Lines out = runSuite(s, "3", suite);
    ASSERT_GE(out.size(), 6u);
    EXPECT_EQ(countPrefix(out, "Position loaded: WAC.0"), 20u);
    EXPECT_EQ(countIf(out, isMoveLine), 20u);
    EXPECT_EQ(countPrefix(out, "WKing: "), 20u);
    Lines summary = summaryOf(out);
    EXPECT_EQ(summary[0], "Test " + lowered(suite) + " completed (Quorvath v1.31)");
    EXPECT_EQ(summary[1], "Number of test positions: 20");
    count = summary[2];
  }
  EXPECT_EQ(solved[0], solved[1]);
  EXPECT_TRUE(startsWith(solved[0], "Number of solutions found: ")) << solved[0];
}

// Under "st" the clock of "time" caps the move time and never replaces it:
// "st 0" with a huge clock searches the first iteration of each position
// and ends, and the engine answers again.
TEST(InterfaceTestRunner, StZeroWithAHugeClockEnds) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  std::string epd = dir.write("two.epd",
                              "6k1/5ppp/8/8/8/8/8/R5K1 w - - bm Ra8#; id \"m1\";\n"
                              "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - bm Bb5; id \"open\";\n");
  Session s;
  s.sendAll({"st 0", "time 99999999999", "otim 99999999999", "test " + epd});
  Lines out = s.sync();
  EXPECT_EQ(countPrefix(out, "Position loaded: "), 2u);
  EXPECT_EQ(countIf(out, isMoveLine), 2u);
  EXPECT_TRUE(contains(out, "Number of test positions: 2"));
  s.send("quit");
  EXPECT_EQ(s.engine.waitExit(kReplyMs), 0);
}

// Best moves as suites write them, taken from a generated suite of random
// games: promotions of every piece (with and without capture and check) and
// pawn moves from the upper of two doubled pawns. Every one is read.
TEST(InterfaceTestRunner, StandardNotationBestMovesAreRead) {
  const std::string suite = std::string(QUORVATH_SOURCE_DIR) + "/tests/interface/fixtures/sanbm.epd";
  Session s;
  Lines out = runSuite(s, "1", suite);
  ASSERT_GE(out.size(), 6u);
  EXPECT_EQ(countPrefix(out, "Position loaded: san."), 14u);
  EXPECT_EQ(countPrefix(out, "Illegal move: "), 0u) << s.engine.transcriptText();
  EXPECT_EQ(summaryOf(out)[1], "Number of test positions: 14");
}

}  // namespace
