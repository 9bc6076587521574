// Both threads print: the thinking loop its thinking lines and moves, the
// input thread its answers. A GUI reads whole lines only, so a pong or a
// move that lands inside another line is lost. These rounds give the two
// threads every chance to meet and check that every line is one the engine
// prints, and that the multi-line answers arrive in one piece.
#include <gtest/gtest.h>

#include <atomic>
#include <regex>
#include <string>
#include <thread>

#include "board/inputthread.h"
#include "board/output.h"
#include "eval/evaluate.h"
#include "interface/session.h"
#include "search/searchfixture.h"
#include "stress/stress.h"

namespace {

constexpr int kRounds = 300;

const std::regex kThinking("[1-9][0-9]* -?[0-9]+ [0-9]+ [0-9]+ ([a-h][1-8][a-h][1-8][qrbn]? )*");
const std::regex kPong("pong [0-9]+");
const std::regex kMove("move [a-h][1-8][a-h][1-8][qrbn]?");
const std::regex kCoordinates("[a-h][1-8][a-h][1-8][qrbn]?");
const std::regex kBoardSummary(
    "Hashvalue: [0-9]+|Material: -?[0-9]+|Eval: -?[0-9]+|Numpieces: [0-9]+|Total pieces :[0-9]+|"
    "W pieces :[0-9]+|B pieces :[0-9]+|WKing: [0-9]+, BKing:[0-9]+");
const std::regex kBoardRow("-{25}|\\|((W|B)[KQRBNP]\\||  \\|){8}");

bool knownShape(const std::string& l) {
  for (const std::regex* shape : {&kThinking, &kPong, &kMove, &kCoordinates, &kBoardSummary, &kBoardRow})
    if (std::regex_match(l, *shape)) return true;
  return false;
}

// Every line is whole; each "bd" is its 25 lines in a row, and each pong
// comes in the order of its ping.
void expectWholeLines(const Lines& lines) {
  int nextPong = 1;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    ASSERT_TRUE(knownShape(l)) << "line " << i << ": [" << l << "]";
    if (std::regex_match(l, kPong)) {
      ASSERT_EQ(l, "pong " + std::to_string(nextPong)) << "line " << i;
      ++nextPong;
    }
    if (l.rfind("Hashvalue: ", 0) == 0) {
      ASSERT_LE(i + 25, lines.size()) << "bd cut short at line " << i;
      for (size_t k = 1; k < 8; ++k)
        ASSERT_TRUE(std::regex_match(lines[i + k], kBoardSummary)) << "bd line " << i + k << ": " << lines[i + k];
      for (size_t k = 8; k < 25; ++k)
        ASSERT_TRUE(std::regex_match(lines[i + k], kBoardRow)) << "bd line " << i + k << ": " << lines[i + k];
    }
  }
}

// Few pieces: every iteration is quick, so the loop prints lines all the time.
void setUpRookEnding(Session& s) {
  s.sendAll({"new", "force", "edit", "#", "Ke1", "Ra1", "c", "Ke8", "."});
  s.sync();
}

// Reads to the final pong, which follows every other answer.
Lines readRounds(Session& s, int pings) {
  const std::string last = "pong " + std::to_string(pings);
  auto lines = s.engine.readUntil([&](const std::string& l) { return l == last; }, kStressReplyMs);
  if (!lines) {
    ADD_FAILURE() << "no " << last << "; transcript:\n" << s.engine.transcriptText();
    return {};
  }
  return *lines;
}

TEST(StressLines, PingsDuringAnalysis) {
  Session s;
  ASSERT_TRUE(s.ready());
  setUpRookEnding(s);
  for (int round = 1; round <= kRounds; ++round) s.sendAll({"analyze", "ping " + std::to_string(round), "exit"});
  Lines lines = readRounds(s, kRounds);
  EXPECT_NO_FATAL_FAILURE(expectWholeLines(lines));
}

TEST(StressLines, BoardAndLegalListDuringAnalysis) {
  Session s;
  ASSERT_TRUE(s.ready());
  setUpRookEnding(s);
  s.send("analyze");
  for (int round = 1; round <= kRounds; ++round) s.sendAll({"bd", "legal", "ping " + std::to_string(round)});
  s.send("exit");
  Lines lines = readRounds(s, kRounds);
  EXPECT_NO_FATAL_FAILURE(expectWholeLines(lines));
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.rfind("Hashvalue: ", 0) == 0; }),
            kRounds);
}

// The engine's own move: pings answered while it thinks, and the move line
// itself printed while the input thread answers.
TEST(StressLines, PingsDuringOwnMoveSearches) {
  Session s;
  ASSERT_TRUE(s.ready());
  s.sendAll({"easy", "sd 4"});
  const int rounds = kRounds / 3;
  int pings = 0;
  for (int round = 0; round < rounds; ++round) {
    s.sendAll({"new", "go"});
    for (int k = 0; k < 3; ++k) s.send("ping " + std::to_string(++pings));
    // Both the move and the round's last pong, in either order.
    bool sawMove = false, sawPong = false;
    const std::string last = "pong " + std::to_string(pings);
    auto lines = s.engine.readUntil(
        [&](const std::string& l) {
          sawMove = sawMove || isMoveLine(l);
          sawPong = sawPong || l == last;
          return sawMove && sawPong;
        },
        kStressReplyMs);
    ASSERT_TRUE(lines) << "round " << round << "\n" << s.engine.transcriptText();
  }
  Lines all = s.engine.transcript();
  // From the first "new" on: the start-up text is not part of the rounds.
  all.erase(all.begin(), all.begin() + s.startup->size());
  EXPECT_NO_FATAL_FAILURE(expectWholeLines(all));
  EXPECT_EQ(countIf(all, isMoveLine), (size_t)rounds);
}

// The same meeting, in one process and without the input thread's pauses:
// the search prints thinking lines while a second thread prints boards,
// legal lists and pongs as the commands do.
class StressLinesInProcess : public SearchFixture {};

TEST_F(StressLinesInProcess, ThinkingLinesBesideBoardsAndPongs) {
  setFen("4k3/8/8/8/8/8/8/R3K3 w Q - 0 1");
  const int searches = kSanitized ? 40 : 200;
  Lines lines = capturedLines([&] {
    std::atomic<bool> searching{true};
    std::thread answers([&] {
      // As the input thread does: no shared tables while the search runs.
      onInputThread = true;
      BitBoard copy = *game;
      for (int n = 1; searching; ++n) {
        if (n % 8 == 0) printBoard(copy);
        out::printf("pong %d\n", n);
      }
    });
    for (int i = 0; i < searches; ++i) {
      Move result;
      theSearch->thinkMode = FIXED_DEPTH;
      theSearch->maxDepth = 8;
      theSearch->computerSide = game->sideToMove;
      { ThinkingLines thinking; theSearch->Go(&result, game, xboardRequest(*theSearch, *game), &thinking); }
    }
    searching = false;
    answers.join();
  });
  ASSERT_FALSE(lines.empty());
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    ASSERT_TRUE(knownShape(l)) << "line " << i << ": [" << l << "]";
  }
}

}  // namespace
