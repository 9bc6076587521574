// The UCI front end through the real binary: every line a UCI session prints
// has one of the protocol's shapes, every "go" gets exactly one bestmove, and
// every bestmove and ponder move is legal where it is played.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "board/bitboard.h"
#include "moves/rules.h"
#include "positions/chessreader.h"
#include "interface/onemovebook.h"
#include "interface/session.h"
#include "interface/uci.h"
#include "board/hash.h"
#include "board/boardsetup.h"
#include "book/polyglot.h"
#include "positions/tempdir.h"
#include "board/scores.h"

namespace {

const char* const kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

bool isBestmove(const std::string& s) { return s.rfind("bestmove ", 0) == 0; }
bool isReadyok(const std::string& s) { return s == "readyok"; }

const std::regex kInfoLine(
    "info depth [1-9][0-9]* score (cp -?[0-9]+|mate -?[1-9][0-9]*)( upperbound| lowerbound)? time [0-9]+ nodes [0-9]+ nps [0-9]+ pv"
    "( [a-h][1-8][a-h][1-8][qrbn]?)+");
const std::regex kBestmoveLine("bestmove ([a-h][1-8][a-h][1-8][qrbn]?( ponder [a-h][1-8][a-h][1-8][qrbn]?)?|0000)");
const std::regex kInfoString("info string [^\\s].*");

bool uciShaped(const std::string& s) {
  return s == "readyok" || std::regex_match(s, kInfoLine) || std::regex_match(s, kBestmoveLine) ||
         std::regex_match(s, kInfoString);
}

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string x; in >> x;) w.push_back(x);
  return w;
}

std::string text(const Move& m) {
  return m.toCoordinates();
}

// Plays the named move if it is legal; false otherwise.
bool play(BitBoard& b, const std::string& name) {
  std::unique_ptr<MoveList> legal(getLegalMoves(&b));
  for (MoveNode* n = legal->head; n; n = n->next) {
    if (text(*n->move) != name) continue;
    Move m = *n->move;
    b.MakeMove(&m);
    return true;
  }
  return false;
}

// The position a "position" command sets up, as the test sees it; false for
// a command the engine must refuse.
bool positionOf(const std::string& command, BitBoard& b) {
  std::vector<std::string> w = words(command);
  size_t i = 2;
  std::string fen;
  if (w.size() > 1 && w[1] == "startpos") {
    fen = kStart;
  } else {
    for (; i < w.size() && w[i] != "moves"; ++i) fen += w[i] + " ";
  }
  b.initBoard();
  if (!setupFromFen(&b, fen.c_str())) return false;
  // What the engine refuses: not one king a side, or the side that moved in check.
  if (BitBoard::popCount(b.whiteKing) != 1 || BitBoard::popCount(b.blackKing) != 1) return false;
  const uint8_t moved = otherColor(b.sideToMove);
  if (attacked(&b, static_cast<char>(moved), moved == WHITE ? b.whiteKingSquare : b.blackKingSquare)) return false;
  while (i < w.size() && w[i] != "moves") ++i;
  for (++i; i < w.size(); ++i)
    if (!play(b, w[i])) return false;
  return true;
}

// Checks a bestmove line against the position it answers.
void expectLegal(const std::string& line, const BitBoard& position) {
  std::vector<std::string> w = words(line);
  std::unique_ptr<BitBoard> b(new BitBoard(position));
  if (w[1] == "0000") {
    EXPECT_EQ(countLegalMoves(b.get()), 0) << line;
    return;
  }
  ASSERT_TRUE(play(*b, w[1])) << "illegal bestmove: " << line;
  if (w.size() == 4) {
    EXPECT_TRUE(play(*b, w[3])) << "illegal ponder move: " << line;
  }
}

class Uci {
 public:
  Uci() {
    EXPECT_TRUE(session.ready());
    session.send("uci");
    auto lines = session.engine.readUntil("uciok", kReplyMs);
    EXPECT_TRUE(lines) << session.engine.transcriptText();
    if (lines) handshake = *lines;
    // Searches, not the engine's own book, are what these tests look at.
    session.send("setoption name OwnBook value false");
  }

  void send(const std::string& line) {
    if (line.rfind("position", 0) == 0) {
      std::unique_ptr<BitBoard> b(new BitBoard());
      if (positionOf(line, *b)) *position = *b;
    }
    if (line.rfind("go", 0) == 0) {
      ++gos;
      answered.push_back(*position);
    }
    session.send(line);
  }

  // Reads up to the next readyok, checking every line and every bestmove.
  Lines untilReady() {
    auto lines = session.engine.readUntil(isReadyok, kReplyMs);
    if (!lines) {
      ADD_FAILURE() << "no readyok; transcript:\n" << session.engine.transcriptText();
      return {};
    }
    check(*lines);
    return *lines;
  }

  Lines sync() {
    session.send("isready");
    return untilReady();
  }

  // Reads until every "go" sent so far has its bestmove, then syncs: no
  // bestmove may come without a "go".
  Lines untilAllAnswered() {
    Lines all;
    while (bestmoves < gos) {
      auto lines = session.engine.readUntil(isBestmove, kReplyMs);
      if (!lines) {
        ADD_FAILURE() << "a go without bestmove; transcript:\n" << session.engine.transcriptText();
        return all;
      }
      check(*lines);
      all.insert(all.end(), lines->begin(), lines->end());
    }
    Lines rest = sync();
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
  }

  Session session;
  Lines handshake;
  int gos = 0, bestmoves = 0;

 private:
  void check(const Lines& lines) {
    for (const std::string& l : lines) {
      EXPECT_TRUE(uciShaped(l)) << "not a UCI line: " << l;
      if (!isBestmove(l)) continue;
      ++bestmoves;
      ASSERT_LE(bestmoves, gos) << "a bestmove without go: " << l;
      expectLegal(l, answered[bestmoves - 1]);
    }
  }

  std::unique_ptr<BitBoard> position = [] {
    std::unique_ptr<BitBoard> b(new BitBoard());
    b->initBoard();
    b->HashCode();
    return b;
  }();
  std::vector<BitBoard> answered;
};

size_t countMatching(const Lines& lines, const std::string& prefix) {
  size_t n = 0;
  for (const auto& l : lines) n += l.rfind(prefix, 0) == 0;
  return n;
}

TEST(InterfaceUci, HandshakeNamesTheEngineAndItsOptions) {
  Uci uci;
  const Lines expected = {
      "id name Quorvath 1.31",
      "id author the Quorvath developers",
      "option name Hash type spin default 2 min 1 max 4096",
      "option name Threads type spin default 1 min 1 max 64",
      "option name Clear Hash type button",
      "option name Ponder type check default false",
      "option name OwnBook type check default true",
      "option name BookFile type string default Quorvath.obk",
      "option name Move Overhead type spin default 30 min 0 max 5000",
      "option name MultiPV type spin default 1 min 1 max 32",
      "option name UCI_AnalyseMode type check default false",
      "uciok",
  };
  EXPECT_EQ(uci.handshake, expected);
  // The options are taken (names without case), bad ones named.
  uci.send("setoption name hash value 16");
  uci.send("setoption name Threads value 3");
  uci.send("setoption name Clear Hash");
  uci.send("setoption name Move Overhead value 100");
  uci.send("setoption name OwnBook value false");
  uci.send("setoption name Ponder value true");
  EXPECT_EQ(countMatching(uci.sync(), "info string"), 0u);
  uci.send("setoption name NoSuchOption value 3");
  uci.send("setoption name Ponder value maybe");
  uci.send("setoption value 3");
  EXPECT_EQ(countMatching(uci.sync(), "info string"), 3u);
}

// One session per row: what is sent, and how many info strings it earns. Every
// go must get exactly one legal bestmove.
struct SessionCase {
  const char* name;
  std::vector<std::string> lines;
  size_t infoStrings;
};

const SessionCase kSessions[] = {
    {"fixed depth after moves", {"ucinewgame", "position startpos moves e2e4 e7e5 g1f3", "go depth 4"}, 0},
    {"clock with increment", {"position startpos moves d2d4", "go wtime 2000 btime 2000 winc 100 binc 100"}, 0},
    {"clock with movestogo", {"position startpos", "go wtime 3000 btime 3000 movestogo 1"}, 0},
    {"movetime and nodes", {"position startpos", "go movetime 50", "go nodes 3000"}, 0},
    {"promotion in moves", {"position fen 8/P6k/8/8/8/8/8/K7 w - - 0 1 moves a7a8q h7g6", "go depth 3"}, 0},
    {"castling in moves",
     {"position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves e1g1 e8c8", "go depth 3"}, 0},
    {"single legal move", {"position fen 7k/8/8/8/8/8/6q1/7K w - - 0 1", "go depth 5"}, 0},
    {"checkmated", {"position fen 7k/8/8/8/8/8/5PPP/3r2K1 w - - 0 1", "go depth 5"}, 0},
    {"stalemate", {"position fen 7k/8/8/8/8/1q6/8/K7 w - - 0 1", "go movetime 100"}, 0},
    {"mate in one", {"position fen 7k/8/6K1/8/8/8/8/R7 w - - 0 1", "go wtime 10000 btime 10000"}, 0},
    {"go before position", {"go depth 3"}, 1},
    {"bad fen keeps the position", {"position startpos moves e2e4", "position fen 8/8/8/8 w - - 0 1", "go depth 3"}, 2},
    {"kingless fen", {"position fen 8/8/8/8/8/8/8/8 w - - 0 1", "position startpos", "go depth 2"}, 1},
    {"side not to move in check", {"position fen 7k/8/5QK1/8/8/8/8/8 w - - 0 1", "go depth 2"}, 3},
    {"illegal move in moves", {"position startpos moves e2e4", "position startpos moves e2e5", "go depth 3"}, 2},
    {"huge numbers",
     {"position startpos", "go nodes 99999999999999999999 movetime 30",
      "go wtime 99999999999 btime 1 winc 99999999999 movestogo 99999999999 movetime 20", "go depth 0"},
     1},
    {"negative clock", {"position startpos", "go wtime -500 btime 1000"}, 1},
    {"unknown words", {"joho isready", "position startpos", "go depth 2 searchmoves e2e4 d2d4 fast"}, 2},
    {"unsupported mate", {"position fen 7k/8/6K1/8/8/8/8/R7 w - - 0 1", "go mate 1"}, 1},
    {"stop and ponderhit with nothing running", {"stop", "ponderhit", "position startpos", "go depth 1", "stop"}, 1},
};

TEST(InterfaceUci, SessionsGiveOneLegalBestmovePerGo) {
  for (const SessionCase& c : kSessions) {
    SCOPED_TRACE(c.name);
    Uci uci;
    Lines lines;
    // Each go is answered before the next line: sending while a search runs
    // is the race test's subject.
    for (const std::string& line : c.lines) {
      uci.send(line);
      if (line.rfind("go", 0) != 0) continue;
      Lines answer = uci.untilAllAnswered();
      lines.insert(lines.end(), answer.begin(), answer.end());
    }
    Lines rest = uci.untilAllAnswered();
    lines.insert(lines.end(), rest.begin(), rest.end());
    EXPECT_EQ(countMatching(lines, "info string"), c.infoStrings) << uci.session.engine.transcriptText();
  }
}

TEST(InterfaceUci, InfoLinesReportMatesInMovesAndThePonderMove) {
  Uci uci;
  uci.send("position fen 7k/8/6K1/8/8/8/8/R7 w - - 0 1");
  uci.send("go depth 4");
  Lines lines = uci.untilAllAnswered();
  bool mateShown = false;
  for (const auto& l : lines) mateShown |= l.find(" score mate 1 ") != std::string::npos && l.find("pv a1a8") != std::string::npos;
  EXPECT_TRUE(mateShown) << uci.session.engine.transcriptText();
  // Being mated: the score is negative, in moves.
  uci.send("position fen 7k/8/6K1/8/8/8/8/R7 w - - 0 1 moves g6f6 h8g8");
  uci.send("go depth 4");
  lines = uci.untilAllAnswered();
  bool ponderShown = false;
  for (const auto& l : lines) ponderShown |= isBestmove(l) && l.find(" ponder ") != std::string::npos;
  EXPECT_TRUE(ponderShown);
  uci.send("position fen 7k/8/6K1/8/8/8/8/1R6 b - - 0 1");
  uci.send("go depth 4");
  lines = uci.untilAllAnswered();
  bool matedShown = false;
  for (const auto& l : lines) matedShown |= l.find(" score mate -1 ") != std::string::npos;
  EXPECT_TRUE(matedShown) << uci.session.engine.transcriptText();
}

// Waits for an iteration of at least `depth`: the search has gone past any
// limit a plain search would stop at.
void untilDepth(Uci& uci, int depth) {
  auto lines = uci.session.engine.readUntil(
      [&](const std::string& l) {
        EXPECT_FALSE(isBestmove(l)) << "bestmove before stop or ponderhit: " << l;
        return l.rfind("info depth ", 0) == 0 && std::stoi(l.substr(11)) >= depth;
      },
      kReplyMs);
  ASSERT_TRUE(lines) << uci.session.engine.transcriptText();
}

TEST(InterfaceUci, InfiniteAndPonderWaitForStopOrPonderhitEvenAfterAMate) {
  Uci uci;
  // Mate in one: a plain search would stop at once.
  uci.send("position fen 7k/8/6K1/8/8/8/8/R7 w - - 0 1");
  uci.send("go infinite");
  untilDepth(uci, 8);
  uci.sync();
  EXPECT_EQ(uci.bestmoves, 0);
  uci.send("stop");
  uci.untilAllAnswered();
  // Pondering with a depth limit: no answer until ponderhit.
  uci.send("position startpos moves e2e4");
  uci.send("go ponder depth 2 wtime 60000 btime 60000");
  untilDepth(uci, 4);
  uci.sync();
  EXPECT_EQ(uci.bestmoves, 1);
  uci.send("ponderhit");
  uci.untilAllAnswered();
  // A ponder miss: stop, then the real position.
  uci.send("go ponder wtime 1000 btime 1000");
  uci.send("stop");
  uci.send("position startpos moves e2e4 e7e5");
  uci.send("go wtime 1000 btime 1000 winc 10 binc 10");
  uci.untilAllAnswered();
}

// A position, a go, up to two of stop, isready and ponderhit, then stop.
void sendRandomRound(Uci& uci, std::mt19937& random, const char* const (&positions)[4], const char* const (&gos)[6]) {
  const char* const interrupts[] = {"stop", "isready", "ponderhit"};
  uci.send(positions[random() % 4]);
  uci.send(gos[random() % 6]);
  for (int k = random() % 3; k > 0; --k) uci.send(interrupts[random() % 3]);
  uci.send("stop");
}

// Commands arriving at any moment of a search: each go is answered once,
// each isready at once, and nothing else is printed.
TEST(InterfaceUciRace, StopIsreadyAndPonderhitAtAnyMoment) {
  Uci uci;
  std::mt19937 random(27);
  const char* const gos[] = {"go infinite", "go ponder wtime 500 btime 500", "go movetime 5", "go depth 3",
                             "go nodes 2000", "go wtime 50 btime 50"};
  const char* const positions[] = {"position startpos", "position startpos moves e2e4",
                                   "position fen 7k/8/6K1/8/8/8/8/R7 w - - 0 1",
                                   "position fen 7k/8/8/8/8/8/6q1/7K w - - 0 1"};
  for (int round = 0; round < 40; ++round) {
    sendRandomRound(uci, random, positions, gos);
    if (round % 8 == 7) uci.untilAllAnswered();
  }
  uci.untilAllAnswered();
  EXPECT_EQ(uci.bestmoves, uci.gos);
}

TEST(InterfaceUci, QuitAndEndOfInputEndTheRunWithTheAnswers) {
  {
    Uci uci;
    uci.send("position startpos");
    uci.send("go infinite");
    uci.send("quit");
    auto lines = uci.session.engine.readToEof(kReplyMs);
    ASSERT_TRUE(lines);
    EXPECT_EQ(std::count_if(lines->begin(), lines->end(), isBestmove), 1);
    EXPECT_EQ(uci.session.engine.waitExit(kReplyMs), 0);
  }
  {
    // Piped input: a finite search still prints its move before the end.
    Uci uci;
    uci.send("position startpos");
    uci.send("go depth 5");
    uci.session.engine.closeInput();
    auto lines = uci.session.engine.readToEof(kReplyMs);
    ASSERT_TRUE(lines);
    EXPECT_EQ(std::count_if(lines->begin(), lines->end(), isBestmove), 1);
    EXPECT_EQ(uci.session.engine.waitExit(kReplyMs), 0);
  }
}

TEST(InterfaceUci, UciIsAWordOfTheXboardSideOnlyWhileIdle) {
  // Before "uci" the xboard side answers as always.
  Session session;
  ASSERT_TRUE(session.ready());
  session.send("xyzzy");
  Lines lines = session.sync();
  EXPECT_TRUE(contains(lines, "Illegal move: xyzzy"));
  // After it, nothing of the xboard side: unknown words get an info string.
  session.send("uci");
  ASSERT_TRUE(session.engine.readUntil("uciok", kReplyMs));
  session.send("xyzzy");
  session.send("ping 1");
  session.send("isready");
  auto reply = session.engine.readUntil(isReadyok, kReplyMs);
  ASSERT_TRUE(reply);
  const Lines expected = {"info string unknown command ignored: xyzzy",
                          "info string unknown command ignored: ping 1", "readyok"};
  EXPECT_EQ(*reply, expected);
}

}  // namespace

namespace {

TEST(InterfaceUciTexts, MateScoresInMovesAndHashSizes) {
  EXPECT_EQ(uciScore(35), "cp 35");
  EXPECT_EQ(uciScore(-20000), "cp -20000");
  EXPECT_EQ(uciScore(kMateScore - 1), "mate 1");
  EXPECT_EQ(uciScore(kMateScore - 3), "mate 2");
  EXPECT_EQ(uciScore(2 - kMateScore), "mate -1");
  EXPECT_EQ(uciScore(4 - kMateScore), "mate -2");
  // Each doubling of the MB doubles the tables, as -h counts.
  EXPECT_EQ(hashSizeForMegabytes(0), 2);
  EXPECT_EQ(hashSizeForMegabytes(1), 2);
  EXPECT_EQ(hashSizeForMegabytes(2), 3);
  EXPECT_EQ(hashSizeForMegabytes(3), 3);
  EXPECT_EQ(hashSizeForMegabytes(256), 10);
  EXPECT_EQ(hashSizeForMegabytes(4095), 13);
  EXPECT_EQ(hashSizeForMegabytes(4096), 14);
  EXPECT_EQ(hashSizeForMegabytes(INT64_MAX), 14);
}

}  // namespace

namespace {

// BookFile names the book; its move comes at once for the engine's own move
// on a clock, never for a fixed depth, a ponder search or with OwnBook off.
TEST(InterfaceUci, BookMovesOnlyOnAClockAndWithOwnBook) {
  TempDir dir;
  const std::string book = oneMoveBook(dir, "g1h3");
  Uci uci;
  uci.send("setoption name OwnBook value true");
  uci.send("setoption name BookFile value " + book);
  uci.send("position startpos");
  uci.send("go wtime 60000 btime 60000");
  Lines lines = uci.untilAllAnswered();
  EXPECT_TRUE(contains(lines, "info string book move g1h3")) << uci.session.engine.transcriptText();
  EXPECT_TRUE(contains(lines, "bestmove g1h3"));
  uci.send("go depth 3");
  uci.send("stop");
  uci.send("go ponder wtime 60000 btime 60000");
  uci.send("stop");
  uci.send("setoption name OwnBook value false");
  uci.send("go movetime 20");
  lines = uci.untilAllAnswered();
  EXPECT_FALSE(contains(lines, "info string book move g1h3")) << uci.session.engine.transcriptText();
}

// A book that cannot be used is said as text a GUI shows, not a bare line.
TEST(InterfaceUci, AnUnusableBookIsSaidInAnInfoString) {
  TempDir dir;
  const std::string missing = dir.path() + "/missing.obk";
  const std::string odd = dir.write("odd.obk", "12345");
  Uci uci;
  uci.send("setoption name BookFile value " + missing);
  uci.send("setoption name BookFile value " + odd);
  const Lines lines = uci.untilAllAnswered();
  EXPECT_TRUE(contains(lines, "info string Opening book " + missing + " ignored: there is no such file"))
      << uci.session.engine.transcriptText();
  EXPECT_TRUE(contains(lines, "info string Opening book " + odd +
                                  " ignored: its size (5 bytes) is not a multiple of 16"));
}

// Parallel searches of 2 to 8 threads: every go is answered once and
// legally, stop, ponderhit and isready at any moment of them, the count and
// the Hash changed between searches, and quit during one ends the run.
TEST(InterfaceThreads, UciParallelSearchesAnswerEveryGoOnce) {
  Uci uci;
  std::mt19937 random(11);
  const char* const gos[] = {"go depth 6", "go infinite", "go movetime 40", "go nodes 30000",
                             "go ponder wtime 400 btime 400", "go wtime 300 btime 300"};
  const char* const positions[] = {"position startpos moves e2e4 c7c5", "position fen 7k/8/6K1/8/8/8/8/R7 w - - 0 1",
                                   "position fen 7k/8/8/8/8/8/6q1/7K w - - 0 1",
                                   "position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"};
  const char* const threads[] = {"2", "8", "4", "3"};
  const char* const hashes[] = {"1", "16", "4", "2"};
  for (int round = 0; round < 32; ++round) {
    if (round % 4 == 0) {
      // Only while idle: during a search setoption is refused.
      uci.untilAllAnswered();
      uci.send(std::string("setoption name Threads value ") + threads[round / 4 % 4]);
      uci.send(std::string("setoption name Hash value ") + hashes[round / 8 % 4]);
      EXPECT_EQ(countMatching(uci.sync(), "info string"), 0u);
    }
    sendRandomRound(uci, random, positions, gos);
    if (round % 2) uci.untilAllAnswered();
  }
  uci.untilAllAnswered();
  EXPECT_EQ(uci.bestmoves, uci.gos);
  uci.send("position startpos");
  uci.send("go infinite");
  uci.send("quit");
  auto lines = uci.session.engine.readToEof(kReplyMs);
  ASSERT_TRUE(lines);
  EXPECT_EQ(std::count_if(lines->begin(), lines->end(), isBestmove), 1);
  EXPECT_EQ(uci.session.engine.waitExit(kReplyMs), 0);
}

}  // namespace
