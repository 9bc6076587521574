// What "position" and "setoption name BookFile" take from a UCI GUI, through
// the real binary: a FEN is read whole or refused, move words come in the
// shapes GUIs send, every go after a refusal names the position it searches,
// and the advertised BookFile default sent back keeps the usual book.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/boardsetup.h"
#include "book/polyglot.h"
#include "interface/session.h"
#include "positions/tempdir.h"

namespace {

const std::string kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
const std::string kAfterE4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";
const std::string kRefused = "info string the last position command was refused: searching ";

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

Lines infoStrings(const Lines& lines) {
  Lines found;
  for (const std::string& l : lines)
    if (startsWith(l, "info string ")) found.push_back(l);
  return found;
}

// A UCI session on the real binary; each command's output is read to its end.
class UciRun {
 public:
  explicit UciRun(const std::string& workDir = "") : session({}, workDir) {
    EXPECT_TRUE(session.ready());
    session.send("uci");
    EXPECT_TRUE(session.engine.readUntil("uciok", kReplyMs)) << session.engine.transcriptText();
  }

  // The lines a command prints: up to its bestmove for a go, else up to the
  // readyok of an isready sent after it.
  Lines run(const std::string& command) {
    session.send(command);
    const bool go = startsWith(command, "go");
    if (!go) session.send("isready");
    auto lines = session.engine.readUntil(go ? "bestmove " : "readyok", kReplyMs);
    if (!lines) {
      ADD_FAILURE() << "no answer to " << command << "; transcript:\n" << session.engine.transcriptText();
      return {};
    }
    if (!go) lines->pop_back();
    return *lines;
  }

  // The FEN the engine's board holds, as a refused position's go names it.
  std::string boardFen() {
    run("position refused");
    for (const std::string& l : infoStrings(run("go depth 1")))
      if (startsWith(l, kRefused)) return l.substr(kRefused.size());
    return "no refusal notice";
  }

  Session session;
};

// FENs a GUI could send damaged: each is refused whole with its reason, and
// the board stays as the last good position left it.
TEST(InterfaceUciPositions, DamagedFensAreRefusedWithTheirReason) {
  const std::string placement = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";
  const struct {
    std::string fen, reason;
  } cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "7 ranks, not eight"},
      {placement + "/8 w KQkq - 0 1", "9 ranks, not eight"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPPP/RNBQKBNR w KQkq - 0 1", "rank 2 is longer than eight squares"},
      {"rnbqkbnr/pppppppp/8/8/8/7/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "rank 3 is shorter than eight squares"},
      {"rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "'9' in the placement"},
      {"rnbqkbnr/ppppXppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "'X' in the placement"},
      {placement + " W KQkq - 0 1", "the side to move must be w or b"},
      {placement + " w KQkk - 0 1", "castling must be - or letters of KQkq, each once"},
      {placement + " w KQxq - 0 1", "castling must be - or letters of KQkq, each once"},
      {placement + " w KQkq e3 0 1", "en passant must be - or a square on rank 6"},
      {placement + " w KQkq i6 0 1", "en passant must be - or a square on rank 6"},
      {placement + " b KQkq e6 0 1", "en passant must be - or a square on rank 3"},
      {placement + " w KQkq - -5 1", "the move counters must be whole numbers from 0"},
      {placement + " w KQkq - 0 1x", "the move counters must be whole numbers from 0"},
      {placement + " w KQkq - 0", "one move counter without the other"},
      {placement + " w KQkq", "fewer than four fields"},
      {"8/8/8/8/8/8/8/8 w - - 0 1", "each side needs exactly one king"},
  };
  UciRun uci;
  uci.run("setoption name OwnBook value false");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fen);
    EXPECT_TRUE(infoStrings(uci.run("position startpos moves e2e4")).empty());
    EXPECT_EQ(infoStrings(uci.run("position fen " + c.fen)),
              Lines{"info string position ignored: bad FEN (" + c.reason + "): " + c.fen});
    EXPECT_EQ(uci.boardFen(), kAfterE4);
  }
}

// Words after the FEN, or after startpos, that are not "moves ...": the GUI
// means a position the engine would not set up, so the command is refused.
TEST(InterfaceUciPositions, WordsOutsideMovesRefuseTheCommand) {
  const struct {
    std::string command, refusal;
  } cases[] = {
      {"position startpos e2e4", "words after the startpos that are not moves: e2e4"},
      {"position startpos e2e4 moves d2d4", "words after the startpos that are not moves: e2e4"},
      {"position fen " + kStart + " e2e4", "words after the FEN that are not moves: e2e4"},
      {"position fen 8/8/8/8/8/8/8/K6k w - - e2e4 moves a1a2", "words after the FEN that are not moves: e2e4"},
      {"position fen " + kStart.substr(0, kStart.size() - 4) + " x y", "words after the FEN that are not moves: x y"},
  };
  UciRun uci;
  uci.run("setoption name OwnBook value false");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    uci.run("position startpos moves e2e4");
    EXPECT_EQ(infoStrings(uci.run(c.command)), Lines{"info string position ignored: " + c.refusal});
    EXPECT_EQ(uci.boardFen(), kAfterE4);
  }
}

// FENs in the shapes GUIs write them, and move words as GUIs send them: the
// board set up is the one meant, and the engine's own moves stay lower case
// and king-two-squares.
TEST(InterfaceUciPositions, GoodFensAndMoveWordsSetUpTheBoardMeant) {
  const struct {
    std::string command, board;
  } cases[] = {
      {"position startpos", kStart},
      {"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", kStart},
      {"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w kqQK - 0 1", kStart},
      {"position fen rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 3 moves d4e3",
       "rnbqkbnr/ppp1pppp/8/8/8/4p3/PPPP1PPP/RNBQKBNR w KQkq - 0 4"},
      {"position fen 8/P6k/8/8/8/8/8/K7 w - - 0 1 moves a7a8Q", "Q7/7k/8/8/8/8/8/K7 b - - 0 1"},
      {"position fen 8/P6k/8/8/8/8/8/K7 w - - 0 1 moves a7a8N", "N7/7k/8/8/8/8/8/K7 b - - 0 1"},
      {"position fen 8/P6k/8/8/8/8/8/K7 w - - 0 1 moves a7a8r", "R7/7k/8/8/8/8/8/K7 b - - 0 1"},
      {"position startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 e1h1",
       "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQ1RK1 b kq - 5 4"},
      {"position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 9 moves e1a1 e8h8", "r4rk1/8/8/8/8/8/8/2KR3R w - - 2 10"},
      {"position fen r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1 moves e8a8 e1g1", "2kr3r/8/8/8/8/8/8/R4RK1 b - - 2 2"},
  };
  UciRun uci;
  uci.run("setoption name OwnBook value false");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_TRUE(infoStrings(uci.run(c.command)).empty());
    EXPECT_EQ(uci.boardFen(), c.board);
  }
  // The engine writes its own moves as it always did.
  uci.run("position fen 7k/P7/8/8/8/8/8/K7 w - - 0 1");
  EXPECT_TRUE(startsWith(uci.run("go depth 2").back(), "bestmove a7a8q"));
  // Castling is the one mate here.
  uci.run("position fen 8/8/8/8/2N5/2Npp3/8/k3K2R w K - 0 1");
  EXPECT_TRUE(startsWith(uci.run("go depth 3").back(), "bestmove e1g1"));
}

// Move words that only look like the shapes above are illegal moves.
TEST(InterfaceUciPositions, MoveWordsThatNameNoLegalMoveAreRefused) {
  const char* const cases[][2] = {
      {"position fen r3k2r/8/8/8/8/8/8/R3K2R w Qkq - 0 1 moves e1h1", "e1h1"},
      {"position fen r3k2r/8/8/8/8/8/8/RN2K2R w KQkq - 0 1 moves e1a1", "e1a1"},
      {"position fen r3k2r/8/8/8/8/8/8/R3K1NR w KQkq - 0 1 moves e1h1", "e1h1"},
      {"position startpos moves e2e4 e8h8", "e8h8"},
      {"position startpos moves e2e4Q", "e2e4Q"},
      {"position startpos moves E2E4", "E2E4"},
      {"position fen 8/P6k/8/8/8/8/8/K7 w - - 0 1 moves a7a8K", "a7a8K"},
  };
  UciRun uci;
  uci.run("setoption name OwnBook value false");
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    uci.run("position startpos moves e2e4");
    EXPECT_EQ(infoStrings(uci.run(c[0])), Lines{std::string("info string position ignored: illegal move ") + c[1]});
    EXPECT_EQ(uci.boardFen(), kAfterE4);
  }
}

// Every go after a refused position says so, until a position is taken again;
// a go before any position searches the start.
TEST(InterfaceUciPositions, EveryGoAfterARefusalNamesThePositionSearched) {
  UciRun uci;
  uci.run("setoption name OwnBook value false");
  uci.run("position startpos moves e2e4");
  EXPECT_TRUE(infoStrings(uci.run("go depth 1")).empty());
  uci.run("position startpos moves e2e5");
  for (int go = 0; go < 2; ++go) EXPECT_EQ(infoStrings(uci.run("go depth 1")), Lines{kRefused + kAfterE4});
  uci.run("position startpos moves d2d4");
  EXPECT_TRUE(infoStrings(uci.run("go depth 1")).empty());
  // After ucinewgame the board is the start again, whatever was refused.
  uci.run("ucinewgame");
  uci.run("position fen 8/8/8/8 w - - 0 1");
  const Lines lines = infoStrings(uci.run("go depth 1"));
  EXPECT_TRUE(std::find(lines.begin(), lines.end(), kRefused + kStart) != lines.end()) << uci.session.engine.transcriptText();
}

// The BookFile value a GUI sends back (the advertised default) or leaves
// empty means the usual places: the working folder's Quorvath.obk when there
// is one, else the book beside the engine; only "none" plays without.
TEST(InterfaceUciPositions, TheAdvertisedBookFileDefaultKeepsTheUsualBook) {
  std::string ownBook;
  const uint16_t g1h3 = 6 << 6 | 2 << 3 | 7;  // Polyglot's from file, to rank, to file
  appendBookEntry(ownBook, {polyglotKey(*initialBoard()), g1h3, 1, 0});
  const struct {
    const char* name;
    bool bookInWorkDir;
    std::string setoption;
    const char* bookMove;  // null: the first book move of the engine's own book, whatever it is
    bool played;
  } cases[] = {
      {"default, none here", false, "setoption name BookFile value Quorvath.obk", nullptr, true},
      {"empty value", false, "setoption name BookFile value", nullptr, true},
      {"default, one here", true, "setoption name BookFile value Quorvath.obk", "g1h3", true},
      {"none", false, "setoption name BookFile value none", nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    if (c.bookInWorkDir) dir.write("Quorvath.obk", ownBook);
    UciRun uci(dir.path());
    EXPECT_TRUE(infoStrings(uci.run(c.setoption)).empty());
    uci.run("position startpos");
    const Lines lines = infoStrings(uci.run("go wtime 60000 btime 60000"));
    const bool played = !lines.empty() && startsWith(lines[0], "info string book move ");
    EXPECT_EQ(played, c.played) << uci.session.engine.transcriptText();
    if (c.bookMove) {
      EXPECT_EQ(lines, Lines{std::string("info string book move ") + c.bookMove});
    }
  }
}

}  // namespace
