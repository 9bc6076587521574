// UCI as analysis GUIs use it, through the real binary: each "go" ends at
// the first of its limits, the book answers only a game on a clock, lines
// reach their mate, MultiPV lines come numbered and best first, and
// searchmoves keeps the search to the moves named.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/bitboard.h"
#include "interface/onemovebook.h"
#include "interface/session.h"
#include "moves/movewords.h"
#include "moves/rules.h"
#include "positions/chessreader.h"
#include "positions/tempdir.h"

namespace {

const char* const kMateInTwo = "r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 1";

bool isBestmove(const std::string& s) { return s.rfind("bestmove ", 0) == 0; }

std::vector<std::string> wordsOf(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string x; in >> x;) w.push_back(x);
  return w;
}

// The fields of an "info depth" line that the tests look at.
struct Info {
  int depth = 0, multipv = 0;
  // Mates beyond every centipawn score, the nearer the higher.
  int score = 0;
  std::string scoreText;
  std::vector<std::string> pv;
};

std::vector<Info> infosOf(const Lines& lines) {
  std::vector<Info> infos;
  for (const std::string& l : lines) {
    const std::vector<std::string> w = wordsOf(l);
    if (w.size() < 2 || w[0] != "info" || w[1] != "depth") continue;
    Info info;
    for (size_t i = 1; i + 1 < w.size(); ++i) {
      if (w[i] == "depth") info.depth = std::stoi(w[i + 1]);
      if (w[i] == "multipv") info.multipv = std::stoi(w[i + 1]);
      if (w[i] == "score" && i + 2 < w.size()) {
        info.scoreText = w[i + 1] + " " + w[i + 2];
        const int n = std::stoi(w[i + 2]);
        info.score = w[i + 1] == "cp" ? n : n > 0 ? 100000 - n : -100000 - n;
      }
      if (w[i] == "pv") {
        info.pv.assign(w.begin() + static_cast<long>(i + 1), w.end());
        break;
      }
    }
    infos.push_back(info);
  }
  return infos;
}

size_t countMatching(const Lines& lines, const std::string& prefix) {
  size_t n = 0;
  for (const auto& l : lines) n += l.rfind(prefix, 0) == 0;
  return n;
}

std::string bestmoveOf(const Lines& lines) {
  for (const std::string& l : lines)
    if (isBestmove(l)) return wordsOf(l)[1];
  return "";
}

class Analysis {
 public:
  Analysis() {
    EXPECT_TRUE(session.ready());
    session.send("uci");
    EXPECT_TRUE(session.engine.readUntil("uciok", kReplyMs));
    session.send("setoption name OwnBook value false");
  }
  void send(const std::string& line) { session.send(line); }
  // Everything up to the bestmove of the "go" sent last.
  Lines answer() {
    auto lines = session.engine.readUntil(isBestmove, kReplyMs);
    if (!lines) ADD_FAILURE() << "no bestmove; transcript:\n" << session.engine.transcriptText();
    return lines.value_or(Lines{});
  }
  Lines go(const std::string& position, const std::string& go) {
    send(position);
    send(go);
    return answer();
  }
  std::string transcript() const { return session.engine.transcriptText(); }

  Session session;
};

// Plays coordinate words from a FEN; false at the first that is not legal.
bool playLine(BitBoard& b, const std::vector<std::string>& moves) {
  for (const std::string& word : moves) {
    std::unique_ptr<Move> m = legalMoveOfWord(&b, word);
    if (!m) return false;
    b.MakeMove(m.get());
  }
  return true;
}

std::unique_ptr<BitBoard> boardOf(const char* fen) {
  std::unique_ptr<BitBoard> b(new BitBoard());
  b->initBoard();
  EXPECT_TRUE(setupFromFen(b.get(), fen));
  return b;
}

// Limits together: the first one reached ends the search, at the depth its
// last info line shows.
TEST(InterfaceUciAnalysis, EachGoEndsAtItsFirstLimit) {
  struct Case {
    const char* go;
    int lastDepth;  // 0: any depth below 20
  } cases[] = {
      {"go wtime 30000 btime 30000 depth 1", 1},
      {"go movetime 60000 depth 2", 2},
      {"go nodes 100000000 depth 3", 3},
      {"go depth 20 nodes 5000", 0},
      {"go movetime 60000 mate 1", 1},
  };
  Analysis uci;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.go);
    const std::vector<Info> infos = infosOf(uci.go("position startpos moves e2e4", c.go));
    ASSERT_FALSE(infos.empty()) << uci.transcript();
    if (c.lastDepth > 0)
      EXPECT_EQ(infos.back().depth, c.lastDepth);
    else
      EXPECT_LT(infos.back().depth, 20);
  }
  // The first mate found ends a "go mate", short of the depth of a mate in 3.
  const std::vector<Info> mate = infosOf(uci.go("position fen 7k/8/6K1/8/8/8/8/R7 w - - 0 1", "go mate 3"));
  ASSERT_FALSE(mate.empty());
  for (size_t i = 0; i + 1 < mate.size(); ++i) EXPECT_EQ(mate[i].scoreText.rfind("mate", 0), std::string::npos);
  EXPECT_EQ(mate.back().scoreText, "mate 1");
  EXPECT_LT(mate.back().depth, 5);
  // No limit at all: deeper than any of them, and only "stop" answers.
  uci.send("position startpos");
  uci.send("go infinite");
  ASSERT_TRUE(uci.session.engine.readUntil([](const std::string& l) { return l.rfind("info depth 6 ", 0) == 0; },
                                           kReplyMs))
      << uci.transcript();
  uci.send("isready");
  auto ready = uci.session.engine.readUntil("readyok", kReplyMs);
  ASSERT_TRUE(ready);
  for (const std::string& l : *ready) EXPECT_FALSE(isBestmove(l)) << l;
  uci.send("stop");
  EXPECT_FALSE(bestmoveOf(uci.answer()).empty());
}

// The book answers the engine's own move on a clock alone: never a request
// for analysis, whatever its kind, nor any request in UCI_AnalyseMode.
TEST(InterfaceUciAnalysis, TheBookAnswersOnlyAGameOnAClock) {
  TempDir dir;
  const std::string book = oneMoveBook(dir, "g1h3");
  struct Case {
    const char* analyseMode;
    const char* go;
    bool bookMove;
  } cases[] = {
      {"false", "go wtime 60000 btime 60000", true},
      {"false", "go movetime 50", false},
      {"false", "go depth 2", false},
      {"false", "go nodes 2000", false},
      {"false", "go infinite", false},
      {"false", "go wtime 60000 btime 60000 searchmoves e2e4 g1h3", false},
      {"true", "go wtime 60000 btime 60000", false},
      {"false", "go wtime 60000 btime 60000 winc 100 binc 100", true},
  };
  Analysis uci;
  uci.send("setoption name OwnBook value true");
  uci.send("setoption name BookFile value " + book);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.go) + " analysing " + c.analyseMode);
    uci.send(std::string("setoption name UCI_AnalyseMode value ") + c.analyseMode);
    uci.send("position startpos");
    uci.send(c.go);
    if (std::string(c.go) == "go infinite") uci.send("stop");
    const Lines lines = uci.answer();
    EXPECT_EQ(contains(lines, "info string book move g1h3"), c.bookMove) << uci.transcript();
    if (c.bookMove) {
      EXPECT_EQ(bestmoveOf(lines), "g1h3");
    }
  }
}

// A stop right after the go: the answer was searched, and says so.
TEST(InterfaceUciAnalysis, StopAtOnceAnswersWithASearchedLine) {
  Analysis uci;
  for (int round = 0; round < 5; ++round) {
    uci.send("position startpos");
    uci.send("go infinite");
    uci.send("stop");
    const std::vector<Info> infos = infosOf(uci.answer());
    ASSERT_FALSE(infos.empty()) << uci.transcript();
    EXPECT_FALSE(infos.back().pv.empty());
  }
}

// The line of a mate reaches the mate, though the search cut it short with
// its table; the ponder move is that line's reply.
TEST(InterfaceUciAnalysis, AMateLineEndsInTheMate) {
  Analysis uci;
  const Lines lines = uci.go(std::string("position fen ") + kMateInTwo, "go depth 4");
  const std::vector<Info> infos = infosOf(lines);
  ASSERT_FALSE(infos.empty());
  const Info& last = infos.back();
  EXPECT_EQ(last.scoreText, "mate 2") << uci.transcript();
  ASSERT_EQ(last.pv.size(), 3u) << uci.transcript();
  std::unique_ptr<BitBoard> b = boardOf(kMateInTwo);
  ASSERT_TRUE(playLine(*b, last.pv));
  EXPECT_EQ(countLegalMoves(b.get()), 0);
  const int8_t king = b->sideToMove == WHITE ? b->whiteKingSquare : b->blackKingSquare;
  EXPECT_TRUE(attacked(b.get(), static_cast<char>(b->sideToMove), king));
  EXPECT_TRUE(contains(lines, "bestmove " + last.pv[0] + " ponder " + last.pv[1]));
}

// Each iteration's lines: numbered from 1, distinct first moves, best
// first, each legal; the bestmove is line 1's. With fewer root moves than
// lines, as many lines as moves.
TEST(InterfaceUciAnalysis, MultiPvLinesAreNumberedDistinctAndBestFirst) {
  struct Case {
    const char* fen;
    const char* go;
    size_t lines;
  } cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "go depth 5", 3},
      {kMateInTwo, "go depth 4", 3},
      {"4k3/8/8/3q4/8/8/8/3QK3 w - - 0 1", "go depth 1", 3},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "go depth 3 searchmoves a2a3 b2b3", 2},
      {"7k/8/8/8/8/8/6q1/7K w - - 0 1", "go depth 3", 1},
  };
  Analysis uci;
  uci.send("setoption name MultiPV value 3");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fen) + " " + c.go);
    const Lines lines = uci.go(std::string("position fen ") + c.fen, c.go);
    const std::vector<Info> infos = infosOf(lines);
    ASSERT_FALSE(infos.empty());
    ASSERT_EQ(infos.size() % c.lines, 0u) << uci.transcript();
    for (size_t i = 0; i < infos.size(); i += c.lines) {
      std::set<std::string> firsts;
      for (size_t k = 0; k < c.lines; ++k) {
        const Info& info = infos[i + k];
        EXPECT_EQ(info.depth, infos[i].depth);
        EXPECT_EQ(info.multipv, static_cast<int>(k + 1));
        ASSERT_FALSE(info.pv.empty());
        firsts.insert(info.pv[0]);
        if (k > 0) {
          EXPECT_LE(info.score, infos[i + k - 1].score) << uci.transcript();
        }
        std::unique_ptr<BitBoard> b = boardOf(c.fen);
        EXPECT_TRUE(playLine(*b, info.pv)) << uci.transcript();
      }
      EXPECT_EQ(firsts.size(), c.lines) << uci.transcript();
    }
    EXPECT_EQ(bestmoveOf(lines), infos[infos.size() - c.lines].pv[0]);
  }
  // One line: the info lines as without the option.
  uci.send("setoption name MultiPV value 1");
  for (const std::string& l : uci.go("position startpos", "go depth 3"))
    EXPECT_EQ(l.find("multipv"), std::string::npos) << l;
}

// searchmoves: every line and the bestmove start with a move named; words
// that are no legal move are named and left out, and with none left every
// move is searched. Depth 1 included, where the root counts some moves
// unplayed: a free queen must not be taken when it is not named.
TEST(InterfaceUciAnalysis, SearchmovesKeepsTheRootToTheMovesNamed) {
  struct Case {
    const char* fen;
    const char* go;
    std::set<std::string> allowed;  // empty: any move
    size_t infoStrings;
  } cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "go depth 4 searchmoves a2a3 h2h3", {"a2a3", "h2h3"}, 0},
      {kMateInTwo, "go depth 4 searchmoves a2a3 h2h3", {"a2a3", "h2h3"}, 0},
      {"4k3/8/8/3q4/8/8/8/3QK3 w - - 0 1", "go depth 1 searchmoves e1e2 e1f1", {"e1e2", "e1f1"}, 0},
      {"4k3/8/8/3q4/8/8/8/3QK3 w - - 0 1", "go searchmoves e1e2 depth 3", {"e1e2"}, 0},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "go depth 3 searchmoves e2e5 g1h3 zz", {"g1h3"}, 1},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "go depth 3 searchmoves e7e5", {}, 2},
  };
  Analysis uci;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fen) + " " + c.go);
    const Lines lines = uci.go(std::string("position fen ") + c.fen, c.go);
    EXPECT_EQ(countMatching(lines, "info string"), c.infoStrings) << uci.transcript();
    const std::string best = bestmoveOf(lines);
    std::unique_ptr<BitBoard> b = boardOf(c.fen);
    EXPECT_TRUE(playLine(*b, {best})) << best;
    if (c.allowed.empty()) continue;
    EXPECT_EQ(c.allowed.count(best), 1u) << uci.transcript();
    for (const Info& info : infosOf(lines)) {
      ASSERT_FALSE(info.pv.empty());
      EXPECT_EQ(c.allowed.count(info.pv[0]), 1u) << uci.transcript();
    }
  }
}

}  // namespace
