// The game-end report: result lines, their order of tests and the ICS line.
#include "search/searchfixture.h"

namespace {

class SearchGameEnd : public SearchFixture {
 protected:
  // The report for the game board as it stands, and what it printed.
  bool report(std::string& out) {
    MoveList* legal = getLegalMoves(game);
    ::testing::internal::CaptureStdout();
    const bool over = announceGameEnd(theSearch->gameEnd(legal, game));
    out = ::testing::internal::GetCapturedStdout();
    delete legal;
    return over;
  }
};

const std::string kDrawPrefix = "\xBD-\xBD {";

TEST_F(SearchGameEnd, PositionTable) {
  struct Case {
    const char* fen;
    std::string expected;  // empty: the game goes on
  } cases[] = {
      {"R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", "1-0 {White mates}\n"},
      {"6k1/8/8/8/8/8/5PPP/r5K1 w - - 0 1", "0-1 {Black mates}\n"},
      // Mate is reported even with the fifty-move counter past 100.
      {"R5k1/5ppp/8/8/8/8/8/6K1 b - - 120 90", "1-0 {White mates}\n"},
      {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", kDrawPrefix + "Stalemate}\n"},
      {"4k3/8/8/8/8/8/4P3/R3K3 w - - 100 80", kDrawPrefix + "Draw by fifty move rule}\ntellics draw\n"},
      {"4k3/8/8/8/8/8/4P3/R3K3 w - - 99 80", ""},
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", kDrawPrefix + "Draw by insufficient material}\ntellics draw\n"},
      {"4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", kDrawPrefix + "Draw by insufficient material}\ntellics draw\n"},
      // Mate is still possible with these: no claim.
      {"4k3/8/2b5/8/8/8/8/1N2K3 w - - 0 1", ""},
      {"4k3/8/8/8/8/8/8/1NN1K3 w - - 0 1", ""},
      {"1nn1k3/8/8/8/8/8/8/4K3 b - - 0 1", ""},
      {"4k3/8/2b5/8/8/8/8/2B1K3 w - - 0 1", ""},
      {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", ""},
      {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", ""},
      {"4k3/4p3/8/8/8/8/8/2B1K3 w - - 0 1", ""},
      {"4k3/8/8/8/8/8/8/1NB1K3 w - - 0 1", ""},
  };
  for (const Case& c : cases) {
    setFen(c.fen);
    std::string out;
    EXPECT_EQ(report(out), !c.expected.empty()) << c.fen;
    EXPECT_EQ(out, c.expected) << c.fen;
  }
}

TEST_F(SearchGameEnd, ThirdOccurrenceIsADrawByRepetition) {
  std::string out;
  play("g1f3 g8f6 f3g1 f6g8 g1f3");
  EXPECT_FALSE(report(out));
  EXPECT_EQ(out, "");
  play("g8f6 f3g1 f6g8 g1f3");
  EXPECT_TRUE(report(out));
  EXPECT_EQ(out, kDrawPrefix + "Draw by repetition}\ntellics draw\n");
}

// The keys match twice, but once with the other side to move or with castling
// rights since lost: a GUI would forfeit the game for a claim here.
TEST_F(SearchGameEnd, NoClaimForKeysThatRepeatWithAnotherSideOrOtherRights) {
  struct Case {
    const char* fen;
    const char* moves;
  } cases[] = {
      // The rook goes round in three moves, the king in two.
      {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a1a2 e8d8 a2a3 d8e8 a3a1 e8d8 a1a2 d8e8 a2a3 e8d8 a3a1 d8e8 a1a2"},
      {"rn2k2r/8/8/8/8/8/8/RN2K2R w KQkq - 0 1", "b1c3 b8c6 c3b1 c6b8 e1e2 e8e7 e2e1 e7e8 e1e2 e8e7 e2e1 e7e8"},
  };
  for (const Case& c : cases) {
    theSearch->newGame(game);
    setFen(c.fen);
    play(c.moves);
    EXPECT_GE(theSearch->countRepetitions(game->fiftyCounter), 2) << c.moves;
    std::string out;
    EXPECT_FALSE(report(out)) << c.moves;
    EXPECT_EQ(out, "") << c.moves;
  }
}

TEST_F(SearchGameEnd, NothingWhileATestRuns) {
  setFen("R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1");
  theSearch->testRunning = true;
  std::string out;
  EXPECT_FALSE(report(out));
  EXPECT_EQ(out, "");
  theSearch->testRunning = false;
}

}  // namespace
