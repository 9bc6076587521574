// Whole searches: mates at fixed depth, the thinking lines, draws at the
// root, determinism and the state a search leaves behind.
#include <atomic>
#include <chrono>
#include <regex>
#include <thread>
#include <vector>

#include "search/searchfixture.h"
#include "support/thinkingline.h"

namespace {

class SearchGo : public SearchFixture {};

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  std::string word;
  while (in >> word) out.push_back(word);
  return out;
}

TEST_F(SearchGo, FindsMatesAtFixedDepthWithTheMateScore) {
  struct Case {
    const char* fen;
    int depth;
    const char* move;
    int score;
  } cases[] = {
      {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 2, "a1a8", 30000 - 1},
      {"2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1", 4, "g3g6", 30000 - 3},  // WAC.001
      {"r5rk/5p1p/5R2/4B3/8/8/7P/7K w - - 0 1", 6, "f6a6", 30000 - 5},
  };
  for (const Case& c : cases) {
    theSearch->newGame(game);
    setFen(c.fen);
    // A deeper limit than needed: the mate score itself ends the search.
    std::string out;
    Move best = search(c.depth + 2, &out);
    EXPECT_EQ(text(best), c.move) << c.fen;
    EXPECT_EQ(best.value, c.score) << c.fen;
    EXPECT_EQ(theSearch->completedDepth, c.depth) << out;
    EXPECT_TRUE(theSearch->searchFinished);
  }
}

TEST_F(SearchGo, MateRaisesTheStopScoreAndIsWhisperedWithoutPondering) {
  setFen("r5rk/5p1p/5R2/4B3/8/8/7P/7K w - - 0 1");
  theSearch->ponderEnabled = false;
  theSearch->icsMode = true;
  std::string out;
  search(8, &out);
  EXPECT_EQ(theSearch->stopScoreHigh, 30000 - 5);
  EXPECT_NE(out.find("\ntellics whisper mate in 3\n"), std::string::npos) << out;
}

TEST_F(SearchGo, SdFivePrintsFiveThinkingLines) {
  std::string out;
  Move best = search(5, &out);
  const std::regex shape("(\\d+) (-?\\d+) (\\d+) (\\d+) ((?:[a-h][1-8][a-h][1-8][qrnb]? )+)");
  std::vector<std::string> got = lines(out);
  ASSERT_EQ(got.size(), 5u) << out;
  for (size_t i = 0; i < got.size(); ++i) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(got[i], m, shape)) << got[i];
    EXPECT_EQ(std::stoi(m[1]), static_cast<int>(i + 1));
    EXPECT_LE(std::count(got[i].begin(), got[i].end(), ' ') - 4, static_cast<long>(i + 1)) << got[i];
    if (i + 1 == got.size()) {
      EXPECT_EQ(std::stoi(m[2]), best.value);
      EXPECT_EQ(std::stoi(m[4]), theSearch->nodes);
      EXPECT_EQ(m[5].str().substr(0, 5), text(best) + " ");
    }
  }
  EXPECT_EQ(theSearch->completedDepth, 5);
}

// The moves of a thinking line ("depth score time nodes moves...").
std::vector<std::string> movesOf(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  std::string w;
  for (int field = 0; in >> w; ++field)
    if (field >= 4) words.push_back(w);
  return words;
}

// Every printed line is a legal sequence from the root, checked against the
// engine's own legal lists, and stops at a mate. The last lines are the ones
// that held e4d5 (not a move after 1.e4 e5 2.d3 Nf6) and e2e4 (after Qh4#);
// the whisper carries the same moves.
TEST_F(SearchGo, ThinkingLinesAreLegalFromTheRootAndEndAtAMate) {
  struct Case {
    const char* moves;
    int depth;
    const char* last;
    const char* whisperEnd;
  } cases[] = {
      {"e2e4", 5, "5 -4 12224 e7e5 d2d3 g8f6 ", " PV: e7e5 d2d3 g8f6 \n"},
      {"f2f3 e7e5 g2g4", 2, "2 29999 207 d8h4 ", "\ntellics whisper mate in 1\n"},
  };
  theSearch->ponderEnabled = false;
  theSearch->icsMode = true;
  for (const Case& c : cases) {
    theSearch->newGame(game);
    game->initBoard();
    game->HashCode();
    play(c.moves);
    std::string out;
    search(c.depth, &out);
    std::vector<std::string> printed;
    for (const std::string& line : lines(out))
      if (line.rfind("tellics", 0) != 0) printed.push_back(line);
    ASSERT_FALSE(printed.empty()) << out;
    EXPECT_EQ(withoutCentiseconds(printed.back()), c.last) << out;
    const std::string end = c.whisperEnd;
    EXPECT_TRUE(out.size() >= end.size() && out.compare(out.size() - end.size(), end.size(), end) == 0) << out;
    for (const std::string& line : printed) {
      BitBoard walk(*game);
      std::vector<Move> made;
      for (const std::string& word : movesOf(line)) {
        ASSERT_GT(countLegalMoves(&walk), 0) << "a move after the end of the game: " << line;
        MoveList* legal = getLegalMoves(&walk);
        Move* found = nullptr;
        for (MoveNode* n = legal->head; n && !found; n = n->next)
          if (text(*n->move) == word) found = new Move(*n->move);
        delete legal;
        ASSERT_NE(found, nullptr) << word << " in " << line;
        walk.MakeMove(found);
        delete found;
      }
    }
  }
}

TEST_F(SearchGo, SearchLeavesPlyBoardsAndStackAsTheyWere) {
  play("e2e4 e7e5 g1f3");
  BitBoard* before = new BitBoard(*game);
  const int count = theSearch->repeatCount;
  search(4);
  EXPECT_EQ(theSearch->ply, 0);
  EXPECT_EQ(theSearch->repeatCount, count);
  EXPECT_TRUE(game->samePosition(*before));
  EXPECT_TRUE(theSearch->board->samePosition(*before));
  EXPECT_EQ(theSearch->gameMoves->count, 3);
  delete before;
}

// A root already drawn by repetition or by the fifty-move rule still gets a
// real move back.
TEST_F(SearchGo, DrawnRootStillYieldsALegalMove) {
  play("g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8 g1f3");
  ASSERT_GE(theSearch->countRepetitions(game->fiftyCounter), 2);
  Move best = search(3);
  Move* legal = legalMove(text(best));
  EXPECT_NE(legal, nullptr) << text(best);
  delete legal;

  theSearch->newGame(game);
  setFen("4k3/8/8/8/8/8/4P3/R3K3 w - - 100 80");
  best = search(3);
  legal = legalMove(text(best));
  EXPECT_NE(legal, nullptr) << text(best);
  delete legal;
}

struct Outcome {
  int64_t nodes;
  int16_t score;
  std::vector<std::string> pv;
};

// Searches with a brand-new Search object and cleared tables.
Outcome freshSearch(BitBoard* game, const char* fen, int depth) {
  Search* saved = theSearch;
  theSearch = new Search();
  theSearch->newGame(game);
  EXPECT_TRUE(setupFromFen(game, fen));
  theSearch->thinkMode = FIXED_DEPTH;
  theSearch->maxDepth = depth;
  theSearch->computerSide = game->sideToMove;
  Move result;
  ::testing::internal::CaptureStdout();
  { ThinkingLines thinking; theSearch->Go(&result, game, xboardRequest(*theSearch, *game), &thinking); }
  ::testing::internal::GetCapturedStdout();
  Outcome o{theSearch->nodes, result.value, {}};
  for (int i = 0; i < depth; ++i)
    if (theSearch->pv[i][0].from) o.pv.push_back(SearchFixture::text(theSearch->pv[i][0]));
  delete theSearch;
  theSearch = saved;
  return o;
}

TEST_F(SearchGo, SamePositionAndDepthGiveTheSameSearch) {
  const char* fen = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4";
  Outcome a = freshSearch(game, fen, 5);
  Outcome b = freshSearch(game, fen, 5);
  EXPECT_GT(a.nodes, 0);
  EXPECT_EQ(a.nodes, b.nodes);
  EXPECT_EQ(a.score, b.score);
  EXPECT_EQ(a.pv, b.pv);
  EXPECT_FALSE(a.pv.empty());
}

// A stalemated root makes every iteration instant, so all 31 can be run.
const char* kStalemate = "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1";

TEST_F(SearchGo, DepthLimitAboveThirtyOneStopsAtThirtyOne) {
  setFen(kStalemate);
  std::string out;
  Move best = search(40, &out);
  EXPECT_EQ(theSearch->completedDepth, 31);
  EXPECT_EQ(theSearch->depth, 31);
  EXPECT_TRUE(theSearch->searchFinished);
  EXPECT_EQ(lines(out).size(), 31u);
  EXPECT_EQ(withoutCentiseconds(lines(out).back()), "31 0 " + std::to_string(theSearch->nodes) + " ");
  EXPECT_EQ(best.from, 0);
}

// A pondering search with nothing left to deepen holds still until stopped.
TEST_F(SearchGo, PonderingSearchWaitsForItsStopAfterDepthThirtyOne) {
  setFen(kStalemate);
  theSearch->thinkMode = ON_CLOCK;
  theSearch->computerSide = 1;
  theSearch->pondering = true;
  std::atomic<bool> returned{false};
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_FALSE(returned.load());
    theSearch->stopRequest = true;
  });
  Move result;
  ::testing::internal::CaptureStdout();
  { ThinkingLines thinking; theSearch->Go(&result, game, xboardRequest(*theSearch, *game), &thinking); }
  returned = true;
  std::string out = ::testing::internal::GetCapturedStdout();
  stopper.join();
  EXPECT_EQ(theSearch->completedDepth, 31);
  EXPECT_EQ(lines(out).size(), 31u);
  EXPECT_TRUE(theSearch->abortSearch);
  EXPECT_FALSE(theSearch->searchFinished);
  EXPECT_EQ(theSearch->clock.limit, 10000000);
}

TEST_F(SearchGo, StoppedSearchReturnsAnEmptyMove) {
  theSearch->stopRequest = true;
  std::string out;
  Move best = search(5, &out);
  EXPECT_EQ(best.from, 0);
  EXPECT_EQ(best.to, 0);
  EXPECT_EQ(out, "");
  EXPECT_FALSE(theSearch->searchFinished);
}

// A front end that always answers lets a quick first iteration finish, so
// that the move a stopped search returns was searched; nothing deeper starts.
TEST_F(SearchGo, AnAnsweringStoppedSearchFinishesOnlyItsFirstIteration) {
  theSearch->stopRequest = true;
  SearchLimits limits = SearchLimits::toDepth(5);
  limits.answerAlways = true;
  theSearch->computerSide = game->sideToMove;
  ThinkingLines thinking;
  Move best;
  ::testing::internal::CaptureStdout();
  theSearch->Go(&best, game, limits, &thinking);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(best.from, 0);
  EXPECT_EQ(lines(out).size(), 1u) << out;
  EXPECT_EQ(out.rfind("1 ", 0), 0u) << out;
  EXPECT_EQ(theSearch->completedDepth, 1);
  EXPECT_FALSE(theSearch->searchFinished);
}

// Depth 1 is searched once, in a window of a pawn around the material: here
// every move loses material, so it fails low, prints its bound without a
// move, and depth 2 starts from that bound.
const char* kFailsLowAtDepthOne = "7k/8/8/3p4/2N1N3/8/8/K7 w - - 0 1";

TEST_F(SearchGo, FirstIterationIsOneSearchInAWindowAroundTheMaterial) {
  setFen(kFailsLowAtDepthOne);
  std::string out;
  Move best = search(3, &out);
  const std::vector<std::string> printed = lines(out);
  ASSERT_EQ(printed.size(), 3u) << out;
  EXPECT_EQ(withoutCentiseconds(printed[0]), "1 400 42 ");
  EXPECT_EQ(withoutCentiseconds(printed[1]).substr(printed[1].find(' ')), " 110 186 c4e5 d5e4 ") << printed[1];
  EXPECT_EQ(text(best), "c4e5");
}

// A search that ends on that first iteration has no best move of its own; it
// still returns a legal move, the first of the legal list, and its bound.
TEST_F(SearchGo, SearchEndingOnAFailedLowFirstIterationReturnsTheFirstLegalMove) {
  setFen(kFailsLowAtDepthOne);
  MoveList* legal = getLegalMoves(game);
  const std::string first = text(*legal->head->move);
  delete legal;
  Move best = search(1);
  EXPECT_EQ(text(best), first);
  EXPECT_EQ(best.value, 400);
}

}  // namespace

namespace {

// The node count is printed in full past 2^31 (a long analysis gets there in
// minutes), in the thinking line and in the ICS whisper's text; the rest of
// the line is that of the search.
TEST_F(SearchGo, NodeCountsPast2To31PrintInFull) {
  std::string out;
  search(3, &out);
  const std::vector<std::string> printed = lines(out);
  ASSERT_FALSE(printed.empty());
  const std::vector<std::string> last = words(printed.back());
  ASSERT_GE(last.size(), 5u);
  EXPECT_EQ(last[3], std::to_string(theSearch->nodes));
  for (int64_t n : {int64_t{2147483647}, int64_t{2147483648}, int64_t{4294967301}, int64_t{1000000000000}}) {
    theSearch->nodes = n;
    std::string line, info;
    iterationTexts(*theSearch, static_cast<int16_t>(std::stoi(last[1])), line, info);
    std::vector<std::string> expected = last;
    expected[3] = std::to_string(n);
    EXPECT_EQ(words(line), expected) << line;
    EXPECT_NE(info.find("Nodes: " + std::to_string(n) + " "), std::string::npos) << info;
  }
}

}  // namespace
