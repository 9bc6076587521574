// Set-ups through the real binary: what "load", "edit" and "test" leave
// behind must be a game the engine can play and take back soundly.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

#include "interface/session.h"
#include "positions/tempdir.h"
#include "support/thinkingline.h"

namespace {

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

std::string lineStarting(const Lines& lines, const std::string& prefix) {
  for (const std::string& l : lines)
    if (startsWith(l, prefix)) return l;
  return "";
}

Lines legalMoves(Session& s) {
  s.send("legal");
  return s.sync();
}

// An en-passant square is kept only when its pawn stands there with the two
// squares behind it empty; otherwise neither the list nor the search has an
// en-passant capture.
TEST(InterfaceSetUps, EnPassantSquareOnlyWhereTheBoardAgrees) {
  struct Case {
    const char* fen;
    const char* capture;
    bool kept;
  } cases[] = {
      {"4k3/8/8/8/pP6/8/8/4K3 b - b3 0 1", "a4b3", true},
      {"4k3/8/8/8/pP6/1n6/8/4K3 b - b3 0 1", "a4b3", false},  // own knight on the passed-over square
      {"4k3/8/8/8/pP6/8/1N6/4K3 b - b3 0 1", "a4b3", false},  // a piece where the pawn came from
      {"4k3/8/8/8/3pQ3/8/8/4K3 b - e3 0 1", "d4e3", false},   // a queen where the pawn should be
      {"4k3/8/8/8/3pK3/8/8/8 b - e3 0 1", "d4e3", false},     // a king
      {"4k3/8/8/8/3pP3/8/8/4K3 w - e3 0 1", "d4e3", false},   // the pawn's own side to move
      {"4k3/8/8/3Pp3/8/8/8/4K3 w - e6 0 1", "d5e6", true},
      {"4k3/4r3/8/3Pp3/8/8/8/4K3 w - e6 0 1", "d5e6", false},
  };
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  for (const Case& c : cases) {
    Session s;
    s.send("load " + dir.write("pos.fen", std::string(c.fen) + "\n"));
    ASSERT_EQ(s.sync(), Lines{"Position loaded"}) << c.fen;
    EXPECT_EQ(contains(legalMoves(s), c.capture), c.kept) << c.fen;
    if (c.kept) continue;
    // The search must not find the capture either.
    s.sendAll({"sd 2", "go"});
    Lines out = s.untilMove();
    EXPECT_NE(out.empty() ? "" : out.back(), std::string("move ") + c.capture) << c.fen;
  }
}

// Edit mode keeps the side to move and the old en-passant square; the square
// goes when the edited board no longer has the pawn on it.
TEST(InterfaceSetUps, EditModeDropsAnEnPassantSquareItsBoardContradicts) {
  Session s;
  s.sendAll({"force", "e2e4", "edit", "#", "Ke1", "Qe4", "c", "Ke8", "Pd4", "."});
  EXPECT_FALSE(contains(legalMoves(s), "d4e3"));
  s.sendAll({"sd 3", "go"});
  Lines out = s.untilMove();
  EXPECT_NE(out.empty() ? "" : out.back(), "move d4e3");

  Session kept;
  kept.sendAll({"force", "e2e4", "edit", "#", "Ke1", "Pe4", "c", "Ke8", "Pd4", "."});
  EXPECT_TRUE(contains(legalMoves(kept), "d4e3"));
}

// A castling right stays only while its king and rook are at home: a king or
// rook set up elsewhere that walks home must not castle, whether the position
// came from a file or from edit mode (which keeps the game's old rights).
TEST(InterfaceSetUps, CastlingRightsOnlyWhereKingAndRookAreAtHome) {
  struct Case {
    std::string fen;                    // loaded from a file, or
    std::vector<std::string> editWords; // set up in edit mode after "new"
    std::vector<std::string> walkHome;  // moves played before the check
    bool shortKept, longKept;
  } cases[] = {
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", {}, {}, true, true},
      {"r3k2r/8/8/8/8/8/8/R2K3R w KQkq - 0 1", {}, {"d1e1", "e8d8", "a1b1", "d8e8"}, false, false},
      {"r3k2r/8/8/8/8/8/8/R3K1R1 w KQkq - 0 1", {}, {"g1h1", "e8d8"}, false, true},
      {"r3k2r/8/8/8/8/8/8/1R2K2R w KQkq - 0 1", {}, {"b1a1", "e8d8"}, true, false},
      {"", {"#", "Ke1", "Ra1", "Rh1", "c", "Ke8"}, {}, true, true},
      {"", {"#", "Kd1", "Ra1", "Rh1", "c", "Ke8"}, {"d1e1", "e8d8"}, false, false},
      {"", {"#", "Ke1", "Ra1", "Rg1", "c", "Ke8"}, {"g1h1", "e8d8"}, false, true},
  };
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  for (const Case& c : cases) {
    Session s;
    std::string where = c.fen;
    if (!c.fen.empty()) {
      s.sendAll({"force", "load " + dir.write("pos.fen", c.fen + "\n")});
    } else {
      s.sendAll({"new", "force", "edit"});
      s.sendAll(c.editWords);
      s.send(".");
      for (const std::string& w : c.editWords) where += w + " ";
    }
    s.sendAll(c.walkHome);
    const Lines legal = legalMoves(s);
    EXPECT_EQ(lineStarting(legal, "Illegal move"), "") << where;
    EXPECT_EQ(contains(legal, "e1g1"), c.shortKept) << where;
    EXPECT_EQ(contains(legal, "e1c1"), c.longKept) << where;
  }
}

// "white" and "black" set the side to move: a white pawn that has just
// advanced cannot be taken en passant by white's own pawn beside it.
TEST(InterfaceSetUps, SettingTheSideToMoveDropsAnEnPassantSquareItContradicts) {
  Session s;
  s.sendAll({"new", "force", "d2d4", "a7a6", "e2e4", "white"});
  const Lines legal = legalMoves(s);
  EXPECT_FALSE(contains(legal, "d4e5"));
  EXPECT_TRUE(contains(legal, "e4e5"));
}

// The set-up position is a new start: "undo" and "remove" cannot take back a
// move played before an edit or before a test run.
TEST(InterfaceSetUps, NoTakebackAcrossAnEditOrATest) {
  Session s;
  s.sendAll({"new", "force", "e2e4", "e7e5", "edit", "#", "Ke1", "c", "Ke8", ".", "bd"});
  const std::string edited = lineStarting(s.sync(), "Hashvalue: ");
  s.sendAll({"undo", "remove"});
  EXPECT_EQ(s.sync(), (Lines{"Takeback not possible", "Takeback not possible"}));
  s.send("bd");
  Lines board = s.sync();
  EXPECT_EQ(lineStarting(board, "Hashvalue: "), edited);
  EXPECT_EQ(lineStarting(board, "Material: "), "Material: 0");
  EXPECT_EQ(lineStarting(board, "Total pieces :"), "Total pieces :2");
  // A move played on the edited board is taken back to the edited board.
  s.sendAll({"e1e2", "undo", "bd"});
  EXPECT_EQ(lineStarting(s.sync(), "Hashvalue: "), edited);

  TempDir dir;
  ASSERT_TRUE(dir.ok());
  std::string suite = dir.write("suite.epd", "6k1/5ppp/8/8/8/8/8/R5K1 w - - bm Ra8#; id \"m1\";\n");
  Session t;
  t.sendAll({"new", "sd 1", "e2e4"});
  t.untilMove();
  t.send("test " + suite);
  Lines run = t.sync();
  ASSERT_TRUE(contains(run, "Number of test positions: 1")) << t.engine.transcriptText();
  t.sendAll({"undo", "bd"});
  Lines after = t.sync();
  EXPECT_TRUE(contains(after, "Takeback not possible"));
  // The suite's last position stays as it was: no pawn comes back on e2 or e7.
  std::array<std::string, 65> cells = t.board();
  EXPECT_EQ(cells[sq("e2")], "  ");
  EXPECT_EQ(cells[sq("e7")], "  ");
  EXPECT_EQ(cells[sq("a1")], "WR");
}

// Only a regular file is a position file or a suite: a FIFO nobody writes
// and a link to an endless device are refused at once, and the engine reads
// its next command. A suite with a record in the middle that is not one ends
// there with its summary.
TEST(InterfaceSetUps, ASuiteEndsAtItsFirstUnreadableRecord) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string zero = dir.path() + "/zero.epd";
  ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
  const std::string fifo = dir.path() + "/fifo.epd";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string fifoFen = dir.path() + "/fifo.fen";
  ASSERT_EQ(mkfifo(fifoFen.c_str(), 0600), 0);
  const std::string good = "6k1/5ppp/8/8/8/8/8/R5K1 w - - bm Ra8#; id \"m1\";\n";
  std::string broken = dir.write("broken.epd", good + "6k1/5ppp/8/8/8/8/8/R5K1 x - - bm Ra8#;\n" + good);
  Session s;
  s.send("sd 2");
  for (const std::string& name : {zero, fifo}) {
    for (const char* command : {"test ", "load "}) {
      s.send(command + name);
      EXPECT_EQ(s.sync(), Lines{"Could not open file" + name + " for reading"}) << command << name;
    }
  }
  s.send("load " + fifoFen);
  EXPECT_EQ(s.sync(), Lines{"Could not open file" + fifoFen + " for reading"});
  s.send("test " + broken);
  Lines partial = s.sync();
  EXPECT_TRUE(contains(partial, lowered(broken) + " is corrupt or is not a fen or epd-file"));
  EXPECT_TRUE(contains(partial, "Number of test positions: 1"));
  EXPECT_TRUE(contains(partial, "Number of solutions found: 1"));
  s.send("quit");
  EXPECT_EQ(s.engine.waitExit(kReplyMs), 0);
}

// Depth 1 fails low here (every move loses material); a search that ends
// there still plays a legal move, the first of the list.
TEST(InterfaceSetUps, ASearchEndingOnAFailedLowFirstIterationPlaysALegalMove) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  Session s;
  s.send("load " + dir.write("low.fen", "7k/8/8/3p4/2N1N3/8/8/K7 w - - 0 1\n"));
  s.sync();
  const Lines legal = legalMoves(s);
  ASSERT_FALSE(legal.empty());
  s.sendAll({"sd 1", "go"});
  Lines out = s.untilMove();
  ASSERT_GE(out.size(), 2u);
  EXPECT_EQ(withoutCentiseconds(out[out.size() - 2]), "1 400 42 ");
  EXPECT_EQ(out.back(), "move " + legal.front());
}

// Clocks at the ends of the 32-bit range: the budget neither overflows (the
// sanitizer build ends on that) nor wraps, and the engine moves. A mate in one
// ends each search at once whatever its budget.
TEST(InterfaceSetUps, ExtremeClocksStillGiveAMove) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string mate = dir.write("mate.fen", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1\n");
  const Lines clocks[] = {{"time 300000000"}, {"time -2147483648"}, {"level 0 999999 0"}, {"st -5"}};
  for (const Lines& clock : clocks) {
    Session s;
    s.send("load " + mate);
    s.sendAll(clock);
    s.send("go");
    Lines out = s.untilMove();
    EXPECT_EQ(out.empty() ? "" : out.back(), "move a1a8") << clock.front();
    s.send("quit");
    EXPECT_EQ(s.engine.waitExit(kReplyMs), 0) << clock.front();
  }
}

// Set-ups no game reaches, loaded from a file and searched; the debug and
// sanitizer builds check the board around every move the search makes.
TEST(InterfaceSetUps, ImpossibleLoadedPositionsAreSearchedAndTakenBack) {
  const char* kFens[] = {
      "4k3/8/8/8/8/8/8/K3K3 w - - 0 1",           // two white kings
      "4k3/8/8/8/8/8/8/K3K3 b - - 0 1",           // ... with black to move
      "4k3/8/8/8/8/8/3q4/8 w - - 0 1",            // no white king
      "8/8/8/8/8/8/8/8 w - - 0 1",                // no king at all
      "8/8/8/8/8/8/P2k4/4K3 b - - 0 1",           // white, not to move, in check
      "4k3/8/8/8/8/8/8/4RK2 w - - 0 1",           // black, not to move, in check
      "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1",     // both castlings on both sides
      "P3k2p/8/8/8/8/8/8/p3K2P w - - 0 1",        // pawns on the back ranks
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
  };
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  for (const char* fen : kFens) {
    Session s;
    s.send("load " + dir.write("odd.fen", std::string(fen) + "\n"));
    s.sendAll({"sd 3", "go"});
    // A move, or the result line of a position without one.
    auto out = s.engine.readUntil(
        [](const std::string& l) { return isMoveLine(l) || l.find(" {") != std::string::npos; }, kReplyMs);
    EXPECT_TRUE(out) << fen << "\n" << s.engine.transcriptText();
    s.sendAll({"legal", "bd", "escapes", "undo", "force", "go", "undo", "undo"});
    s.sync();
    s.send("quit");
    EXPECT_EQ(s.engine.waitExit(kReplyMs), 0) << fen << "\n" << s.engine.transcriptText();
  }
}

}  // namespace

namespace {

// "white" and "black" that change the side to move start the game record
// afresh: a takeback across the change would bring back an en-passant square
// of the mover's own pawn (the Debug build's board check aborts on it). A
// side that is already to move keeps the record. Every case then searches
// and plays from what is left.
TEST(InterfaceSetUps, SideToMoveChangeStartsTheRecordAfresh) {
  struct Case {
    const char* commands;
    Lines said;
    std::vector<std::pair<const char*, const char*>> cells;  // square, "bd" cell
    const char* notListed;                                  // a move "legal" must not list
  } cases[] = {
      {"d2d4 c7c5 g1f3 d7d5 b1c3 white undo", {"Takeback not possible"}, {{"c3", "WN"}, {"d5", "BP"}}, "c5d4"},
      {"e2e4 c7c5 e4e5 d7d5 g1f3 white undo", {"Takeback not possible"}, {{"f3", "WN"}, {"d5", "BP"}}, "c5d4"},
      {"d2d4 c7c5 g1f3 d7d5 b1c3 white remove", {"Takeback not possible"}, {{"c3", "WN"}, {"f3", "WN"}}, "c5d4"},
      {"e2e4 white d2d4 undo undo", {"Takeback not possible"}, {{"e4", "WP"}, {"d2", "WP"}}, "e4e5x"},
      {"d2d4 black white undo", {"Takeback not possible"}, {{"d4", "WP"}}, "d4d5x"},
      {"e2e4 black undo", {}, {{"e2", "WP"}, {"e4", "  "}}, "e2e5"},
      {"e2e4 e7e5 white remove", {}, {{"e2", "WP"}, {"e7", "BP"}}, "e2e5"},
      {"e2e4 d7d5 e4e5 f7f5 black undo", {"Takeback not possible"}, {{"f5", "BP"}, {"e5", "WP"}}, "e5f6"},
  };
  for (const Case& c : cases) {
    Session s;
    s.sendAll({"sd 1", "force"});
    std::istringstream words(c.commands);
    // "white" and "black" leave force mode: the moves after them are typed.
    for (std::string w; words >> w;) s.send(w == "white" || w == "black" ? w + "\nforce" : w);
    EXPECT_EQ(s.sync(), c.said) << c.commands;
    auto cells = s.board();
    for (const auto& cell : c.cells) EXPECT_EQ(cells[sq(cell.first)], cell.second) << c.commands << " " << cell.first;
    EXPECT_FALSE(contains(legalMoves(s), c.notListed)) << c.commands;
    s.sendAll({"force", "go"});
    Lines out = s.untilMove();
    ASSERT_FALSE(out.empty()) << c.commands;
    s.sendAll({"force", "undo"});
    EXPECT_TRUE(contains(legalMoves(s), out.back().substr(5))) << c.commands << ": " << out.back();
  }
}

}  // namespace
