// Hostile sessions through the real binary: every go that has a usable limit
// ends by itself in one bestmove, a limit that cannot be used is named,
// searches that wait for a stop wait even without a legal move, pondering
// time counts from the ponderhit, and end of input ends a search.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "interface/session.h"

namespace {

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }
bool isBestmove(const std::string& s) { return startsWith(s, "bestmove "); }
bool isInfoDepth(const std::string& s) { return startsWith(s, "info depth "); }

// Black has one legal move, Ka2-a3, and captures by the dozen in each line.
const std::string kOneMoveInQueens = "qq2Q1qQ/nb2qQ1Q/1NQ2nQq/N3Q1Qr/q3Q2R/3qrq2/k1R3q1/2K5 b - - 0 1";
// A first iteration of some 1.7 million nodes.
const std::string kQueenStorm = "3qqRq1/kqQQR3/5Q2/1qq3n1/1Q3q1p/KQQ2BQq/1Q1Bn3/7N b - - 0 1";
const std::string kBlackToMove = "4k3/8/8/8/8/8/4P3/4K3 b - - 0 1";
const std::string kMated = "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1";
const std::string kStalemate = "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1";

// The lines a command run prints up to its match; a failure names what was missing.
Lines readUntil(Session& s, const std::string& what) {
  auto lines = s.engine.readUntil(what, kReplyMs);
  if (!lines) {
    ADD_FAILURE() << "no " << what << "; transcript:\n" << s.engine.transcriptText();
    return {};
  }
  return *lines;
}

void startUci(Session& s) {
  ASSERT_TRUE(s.ready());
  s.send("uci");
  readUntil(s, "uciok");
}

struct GoCase {
  const char* name;
  // Sent before "uci", to the xboard side.
  std::vector<std::string> before;
  // Sent after "uciok"; each go is read to its bestmove.
  std::vector<std::string> lines;
  // For each go in turn: a text its info strings must have, or "" for none.
  std::vector<std::string> notices;
  // The bestmove every go must give; "" for any move but 0000.
  std::string move;
};

const std::string kRefused = "the last position command was refused";

const GoCase kGoCases[] = {
    {"movetime ends the first iteration", {}, {"position fen " + kOneMoveInQueens, "go movetime 100"}, {""}, "a2a3"},
    {"nodes end the first iteration", {}, {"position fen " + kOneMoveInQueens, "go nodes 1"}, {""}, "a2a3"},
    {"a clock ends the first iteration", {}, {"position fen " + kQueenStorm, "go wtime 1000 btime 1000"}, {""}, ""},
    {"depth below 1", {}, {"position fen " + kBlackToMove, "go depth -1"}, {"depth taken as 1"}, ""},
    {"mate 0", {}, {"position fen " + kBlackToMove, "go mate 0"}, {"is no number of moves: searching depth 1"}, ""},
    {"mate below 0", {}, {"position fen " + kBlackToMove, "go mate -3"}, {"is no number of moves: searching depth 1"}, ""},
    {"the lowest clock",
     {},
     {"position fen " + kBlackToMove, "go btime -9223372036854775808 wtime 1000"},
     {"the clock of the side to move is at -9223372036854775808 ms"},
     ""},
    {"the lowest clock with Ponder on",
     {},
     {"setoption name Ponder value true", "position fen " + kBlackToMove, "go btime -9223372036854775808 wtime 1"},
     {"the clock of the side to move is at -9223372036854775808 ms"},
     ""},
    {"only the other side's clock",
     {},
     {"position fen " + kBlackToMove, "go wtime 100"},
     {"no clock given for the side to move"},
     ""},
    {"limits without numbers",
     {},
     {"position fen " + kBlackToMove, "go nodes abc", "go depth"},
     {"no usable limit", "no usable limit"},
     ""},
    {"every go after a refused position until a good one",
     {},
     {"position startpos moves e2e4", "position fen 8/8/8/8 w - - 0 1", "go depth 2", "go nodes 500",
      "position startpos moves e2e4", "go depth 2"},
     {kRefused, kRefused, ""},
     ""},
    {"xboard's ics before uci", {"ics foo"}, {"ucinewgame", "position startpos", "go depth 2"}, {""}, ""},
};

// Each go ends by itself in one bestmove, with its notice, and nothing of the
// xboard side shows.
TEST(InterfaceUciHostile, GoFormsEndInOneBestmoveWithTheirNotices) {
  for (const GoCase& c : kGoCases) {
    SCOPED_TRACE(c.name);
    Session s;
    s.sendAll(c.before);
    startUci(s);
    Lines all;
    size_t go = 0;
    for (const std::string& line : c.lines) {
      s.send(line);
      if (!startsWith(line, "go")) continue;
      const Lines answer = readUntil(s, "bestmove ");
      all.insert(all.end(), answer.begin(), answer.end());
      ASSERT_FALSE(answer.empty());
      ASSERT_LT(go, c.notices.size());
      const std::string& notice = c.notices[go++];
      Lines infos;
      for (const std::string& l : answer)
        if (startsWith(l, "info string ")) infos.push_back(l);
      if (notice.empty()) {
        EXPECT_EQ(infos, Lines{}) << line;
      } else {
        EXPECT_TRUE(std::any_of(infos.begin(), infos.end(),
                                [&](const std::string& l) { return l.find(notice) != std::string::npos; }))
            << line << "; transcript:\n" << s.engine.transcriptText();
      }
      const std::string move = answer.back().substr(9, answer.back().find(' ', 9) - 9);
      if (c.move.empty()) EXPECT_NE(move, "0000") << line;
      else EXPECT_EQ(move, c.move) << line;
    }
    EXPECT_EQ(go, c.notices.size());
    s.send("isready");
    const Lines rest = readUntil(s, "readyok");
    all.insert(all.end(), rest.begin(), rest.end());
    EXPECT_EQ(countIf(all, isBestmove), go);
    EXPECT_TRUE(std::none_of(all.begin(), all.end(), [](const std::string& l) { return startsWith(l, "tellics"); }));
  }
}

// Without a legal move a search that waits for its end still waits: the
// bestmove 0000 comes only after the stop or the ponderhit.
TEST(InterfaceUciHostile, WaitingSearchesWithoutALegalMoveAnswerOnlyAtTheirEnd) {
  const struct {
    std::string fen, go, end;
  } cases[] = {
      {kMated, "go infinite", "stop"},           {kStalemate, "go infinite", "stop"},
      {kMated, "go ponder", "stop"},             {kStalemate, "go ponder movetime 50", "ponderhit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fen + " " + c.go);
    Session s;
    startUci(s);
    s.sendAll({"position fen " + c.fen, c.go, "isready"});
    Lines early = readUntil(s, "readyok");
    const Lines window = s.engine.readFor(200);
    early.insert(early.end(), window.begin(), window.end());
    EXPECT_EQ(countIf(early, isBestmove), 0u) << s.engine.transcriptText();
    s.send(c.end);
    const Lines answer = readUntil(s, "bestmove ");
    ASSERT_FALSE(answer.empty());
    EXPECT_EQ(answer.back(), "bestmove 0000");
  }
}

// After the ponderhit the search keeps its iterations and its movetime
// counts from the hit. A lower bound only: a slow machine answers later.
TEST(InterfaceUciHostile, PonderTimeCountsFromThePonderhit) {
  Session s;
  startUci(s);
  s.sendAll({"position startpos", "go ponder movetime 1500"});
  const Lines pondered = s.engine.readFor(1000);
  int deepest = 0;
  for (const std::string& l : pondered)
    if (isInfoDepth(l)) deepest = std::stoi(l.substr(11));
  ASSERT_GT(deepest, 0) << s.engine.transcriptText();
  ASSERT_EQ(countIf(pondered, isBestmove), 0u);
  const auto hit = std::chrono::steady_clock::now();
  s.send("ponderhit");
  const Lines answer = readUntil(s, "bestmove ");
  const auto waited =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - hit).count();
  ASSERT_FALSE(answer.empty());
  // 1500 ms less the move overhead of 30 and some rounding.
  EXPECT_GE(waited, 1400);
  for (const std::string& l : answer) {
    if (!isInfoDepth(l)) continue;
    EXPECT_GT(std::stoi(l.substr(11)), deepest) << l;
  }
}

struct EndCase {
  const char* name;
  bool uci;
  std::vector<std::string> lines;
  // Read before the input is closed: the search is under way.
  bool (*running)(const std::string&);
  // What the output holds from there to its end.
  bool (*answer)(const std::string&);
  size_t answers;
};

// End of input during a search ends the search and the engine as quit does;
// the xboard side plays the move of a search for its own move.
TEST(InterfaceUciHostile, EndOfInputEndsASearch) {
  const EndCase cases[] = {
      {"uci nodes", true, {"position startpos", "go nodes 9223372036854775807"}, isInfoDepth, isBestmove, 1},
      {"uci infinite", true, {"position startpos", "go infinite"}, isInfoDepth, isBestmove, 1},
      {"xboard sd", false, {"new", "sd 99", "e2e4"}, isThinkingLine, isMoveLine, 1},
      {"xboard analyze", false, {"new", "analyze"}, isThinkingLine, isMoveLine, 0},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    if (c.uci) startUci(s);
    s.sendAll(c.lines);
    ASSERT_TRUE(s.engine.readUntil(c.running, kReplyMs)) << s.engine.transcriptText();
    s.engine.closeInput();
    const auto rest = s.engine.readToEof(kReplyMs);
    ASSERT_TRUE(rest) << s.engine.transcriptText();
    EXPECT_EQ(std::count_if(rest->begin(), rest->end(), c.answer), static_cast<long>(c.answers))
        << s.engine.transcriptText();
    EXPECT_EQ(s.engine.waitExit(kReplyMs), 0);
  }
}

// "uci" while the xboard side analyses ends the analysis and speaks UCI.
TEST(InterfaceUciHostile, UciDuringAnalysisSwitches) {
  Session s;
  s.sendAll({"new", "analyze"});
  ASSERT_TRUE(s.engine.readUntil(isThinkingLine, kReplyMs)) << s.engine.transcriptText();
  s.send("uci");
  readUntil(s, "uciok");
  s.sendAll({"position startpos moves e2e4", "go depth 2"});
  const Lines answer = readUntil(s, "bestmove ");
  ASSERT_FALSE(answer.empty());
  EXPECT_TRUE(std::none_of(answer.begin(), answer.end(), isThinkingLine)) << s.engine.transcriptText();
  EXPECT_EQ(countIf(answer, isBestmove), 1u);
}

}  // namespace
