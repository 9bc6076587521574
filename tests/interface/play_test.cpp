// Playing through the real binary: replies, force mode, takebacks, analysis,
// pondering and going idle.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "interface/session.h"
#include "positions/tempdir.h"

namespace {

bool looksLikeMove(const std::string& s) {
  return (s.size() == 4 || s.size() == 5) && s[0] >= 'a' && s[0] <= 'h';
}

// The legal moves of the game position as "legal" lists them, leaving out
// any thinking lines that arrive meanwhile.
Lines legalMoves(Session& s) {
  s.send("legal");
  Lines moves;
  for (const std::string& line : s.sync())
    if (looksLikeMove(line)) moves.push_back(line);
  return moves;
}

// Takes back the engine's move and checks that it was legal.
void expectLegalReply(Session& s, const std::string& moveLine) {
  ASSERT_TRUE(isMoveLine(moveLine)) << moveLine;
  s.sendAll({"force", "undo"});
  Lines moves = legalMoves(s);
  EXPECT_TRUE(contains(moves, moveLine.substr(5))) << moveLine;
}

TEST(InterfacePlay, AnswersAUserMoveAfterThinking) {
  Session s;
  s.sendAll({"new", "sd 3", "e2e4"});
  Lines out = s.untilMove();
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(countIf(out, isThinkingLine), 3u) << s.engine.transcriptText();
  EXPECT_EQ(out.size(), 4u);
  expectLegalReply(s, out.back());
}

TEST(InterfacePlay, GoPlaysForWhiteAndFixedDepthLeavesItIdle) {
  Session s;
  s.sendAll({"sd 2", "go"});
  Lines out = s.untilMove();
  ASSERT_FALSE(out.empty());
  EXPECT_TRUE(s.engine.readFor(500).empty()) << "pondered under sd";
  expectLegalReply(s, out.back());
  EXPECT_EQ(legalMoves(s).size(), 20u);
}

TEST(InterfacePlay, ForceModeTakesMovesWithoutReplyUntilGo) {
  Session s;
  s.sendAll({"sd 2", "force", "e2e4", "e7e5", "g1f3"});
  EXPECT_EQ(s.sync(), Lines{});
  EXPECT_TRUE(s.engine.readFor(300).empty());
  auto cells = s.board();
  EXPECT_EQ(cells[sq("f3")], "WN");
  EXPECT_EQ(cells[sq("e5")], "BP");
  s.send("go");
  Lines out = s.untilMove();
  ASSERT_FALSE(out.empty());
  expectLegalReply(s, out.back());
  EXPECT_EQ(s.board()[sq("f3")], "WN");  // black replied; the game record is intact
}

TEST(InterfacePlay, UndoAndRemove) {
  Session s;
  s.sendAll({"force", "undo", "remove"});
  EXPECT_EQ(s.sync(), (Lines{"Takeback not possible", "Takeback not possible"}));
  s.sendAll({"e2e4", "remove"});  // one move: taken back without a message
  EXPECT_EQ(s.sync(), Lines{});
  s.sendAll({"e2e4", "e7e5", "d2d4", "undo"});
  EXPECT_EQ(s.sync(), Lines{});
  auto cells = s.board();
  EXPECT_EQ(cells[sq("d2")], "WP");
  EXPECT_EQ(cells[sq("d4")], "  ");
  EXPECT_EQ(cells[sq("e5")], "BP");
  s.send("remove");
  cells = s.board();
  EXPECT_EQ(cells[sq("e2")], "WP");
  EXPECT_EQ(cells[sq("e7")], "BP");
  s.send("undo");
  EXPECT_EQ(s.sync(), Lines{"Takeback not possible"});
}

TEST(InterfacePlay, UndoOfTheEnginesReplyMakesItMoveAgain) {
  Session s;
  s.sendAll({"new", "sd 2", "e2e4"});
  ASSERT_FALSE(s.untilMove().empty());
  s.send("undo");
  Lines again = s.untilMove();
  ASSERT_FALSE(again.empty());
  expectLegalReply(s, again.back());
  EXPECT_EQ(s.board()[sq("e4")], "WP");
}

TEST(InterfacePlay, AnalysisNeverMovesAndFollowsEnteredMoves) {
  Session s;
  s.send("analyze");
  int lines = 0;
  ASSERT_TRUE(s.engine.readUntil([&](const std::string& l) { return isThinkingLine(l) && ++lines == 3; },
                                 kReplyMs));
  s.send("e2e4");
  s.sync();
  // The analysis now runs on black's position: its lines start with a black move.
  auto next = s.engine.readUntil(isThinkingLine, kReplyMs);
  ASSERT_TRUE(next) << s.engine.transcriptText();
  // depth, score, time, nodes, then the principal variation
  std::istringstream fields(next->back());
  std::string field;
  for (int i = 0; i < 5; ++i) fields >> field;
  ASSERT_GE(field.size(), 4u) << next->back();
  char originRank = field[1];
  EXPECT_TRUE(originRank == '7' || originRank == '8') << next->back();
  s.send("exit");
  s.sync();
  EXPECT_TRUE(s.engine.readFor(300).empty());
  EXPECT_EQ(s.board()[sq("e4")], "WP");
  EXPECT_EQ(countIf(s.engine.transcript(), isMoveLine), 0u) << s.engine.transcriptText();
}

// "exit" brings back the force mode "analyze" found: a GUI that analyses in
// force mode (PyChess's hint analyser) enters moves after it and gets no
// move until "go". Analysis begun outside force mode ends in play, as before.
TEST(InterfacePlay, ExitReturnsToTheForceModeOfAnalyzeTime) {
  struct Case {
    Lines beforeAnalysis;
    std::string afterExit;
    bool replies;
  } cases[] = {
      {{"new", "sd 2", "force"}, "e2e4", false},
      {{"new", "sd 2", "force", "a2a3"}, "foo", false},
      {{"new", "sd 2"}, "e2e4", true},
  };
  for (const Case& c : cases) {
    Session s;
    s.sendAll({"xboard", "protover 2"});
    s.sendAll(c.beforeAnalysis);
    s.send("analyze");
    ASSERT_TRUE(s.engine.readUntil(isThinkingLine, kReplyMs)) << s.engine.transcriptText();
    s.sendAll({"exit", c.afterExit});
    if (c.replies) {
      expectLegalReply(s, s.untilMove().back());
      continue;
    }
    s.sync();
    // A depth-2 search would long have ended: a slow machine can only hide
    // the fault here, never invent it.
    EXPECT_EQ(countIf(s.engine.readFor(waitMs(1000)), isMoveLine), 0u) << s.engine.transcriptText();
    s.send("go");
    ASSERT_FALSE(s.untilMove().empty());
    s.sync();
    EXPECT_EQ(countIf(s.engine.transcript(), isMoveLine), 1u) << s.engine.transcriptText();
  }
}

TEST(InterfacePlay, PondersUnderTheClockUntilTheUserMoves) {
  Session s;
  // Ten seconds on the clock: half a second a move.
  s.sendAll({"new", "level 40 5 0", "time 1000", "e2e4"});
  ASSERT_FALSE(s.untilMove().empty());
  auto ponder = s.engine.readUntil(isThinkingLine, kReplyMs);
  ASSERT_TRUE(ponder) << "no pondering after the move";
  Lines moves = legalMoves(s);
  ASSERT_FALSE(moves.empty());
  s.send(moves.front());
  Lines reply = s.untilMove();
  ASSERT_FALSE(reply.empty());
  s.send("force");
  s.sync();
  // Two white moves and two black replies are on the board.
  s.sendAll({"undo", "undo", "undo", "undo", "undo"});
  EXPECT_EQ(s.sync(), Lines{"Takeback not possible"});
}

TEST(InterfacePlay, EasyAndFixedTimeGoIdleAfterTheMove) {
  Session s;
  s.sendAll({"new", "level 40 5 0", "time 1000", "easy", "e2e4"});
  ASSERT_FALSE(s.untilMove().empty());
  EXPECT_TRUE(s.engine.readFor(500).empty()) << "pondered under easy";
  s.sendAll({"hard", "st 1"});
  Lines moves = legalMoves(s);
  ASSERT_FALSE(moves.empty());
  s.send(moves.front());
  ASSERT_FALSE(s.untilMove().empty());
  EXPECT_TRUE(s.engine.readFor(500).empty()) << "pondered under st";
}

TEST(InterfacePlay, QuestionMarkChangesNothingDuringASearch) {
  Session s;
  s.sendAll({"level 40 5 0", "time 1000", "go", "?"});
  Lines out = s.untilMove();
  ASSERT_FALSE(out.empty());
  for (size_t i = 0; i + 1 < out.size(); ++i) EXPECT_TRUE(isThinkingLine(out[i])) << out[i];
}

TEST(InterfacePlay, UsermoveIsNoCommandButTheMoveIsPlayed) {
  Session s;
  s.sendAll({"force", "usermove e2e4"});
  EXPECT_EQ(s.sync(), Lines{"Illegal move: usermove"});
  EXPECT_EQ(s.board()[sq("e4")], "WP");
}

TEST(InterfacePlay, MatedPositionAnnouncesTheResultAndListsNothing) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  std::string fen = dir.write("mated.fen", "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3\n");
  Session s;
  s.sendAll({"sd 3", "load " + fen, "legal"});
  EXPECT_EQ(s.sync(), Lines{"Position loaded"});
  s.send("go");
  auto out = s.engine.readUntil("{Black mates}", kReplyMs);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->back(), "0-1 {Black mates}");
  EXPECT_EQ(countIf(*out, isMoveLine), 0u);
}

}  // namespace

namespace {

// A depth limit below 1 searches depth 1 and plays its move.
TEST(InterfacePlay, DepthBelowOneStillPlaysAMove) {
  for (const char* depth : {"0", "-1"}) {
    Session s;
    s.sendAll({std::string("sd ") + depth, "go"});
    Lines out = s.untilMove();
    ASSERT_FALSE(out.empty()) << depth;
    EXPECT_EQ(countIf(out, isThinkingLine), 1u) << depth;
    EXPECT_EQ(out.front().rfind("1 ", 0), 0u) << out.front();
    expectLegalReply(s, out.back());
  }
}

// The xboard side with helpers, from -threads or "cores": moves legal and
// one a search, "cores" stopping a ponder, analysis left by exit, and quit
// during a parallel search.
TEST(InterfaceThreads, XboardPlaysWithCoresAndThreads) {
  for (const Lines& args : {Lines{"-threads", "4"}, Lines{}}) {
    SCOPED_TRACE(args.empty() ? "cores 8" : "-threads 4");
    Session s(args);
    if (args.empty()) s.send("cores 8");
    s.sendAll({"new", "sd 6", "e2e4"});
    Lines out = s.untilMove();
    ASSERT_FALSE(out.empty());
    expectLegalReply(s, out.back());
    // Pondering on a clock: "cores" stops it, the next move is searched with two.
    s.sendAll({"new", "hard", "level 40 5 0", "time 1000", "d2d4"});
    ASSERT_FALSE(s.untilMove().empty());
    ASSERT_TRUE(s.engine.readUntil(isThinkingLine, kReplyMs)) << "no pondering after the move";
    s.send("cores 2");
    Lines moves = legalMoves(s);
    ASSERT_FALSE(moves.empty());
    s.send(moves.front());
    out = s.untilMove();
    ASSERT_FALSE(out.empty());
    expectLegalReply(s, out.back());
    s.sendAll({"cores 3", "analyze"});
    ASSERT_TRUE(s.engine.readUntil(isThinkingLine, kReplyMs));
    s.send("exit");
    s.sync();
    EXPECT_EQ(countIf(s.engine.transcript(), isMoveLine), 3u) << s.engine.transcriptText();
    s.sendAll({"new", "level 0 10 0", "go", "quit"});
    ASSERT_TRUE(s.engine.readToEof(kReplyMs));
    EXPECT_EQ(s.engine.waitExit(kReplyMs), 0);
  }
}

}  // namespace
