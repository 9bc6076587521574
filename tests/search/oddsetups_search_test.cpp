// Searches of random set-ups, impossible ones included. Debug and sanitizer
// builds check the board around every move the search makes, and the legality
// shortcuts against playing; every build checks that the move returned is a
// legal one and that the game board is left as it was.
#include <memory>
#include <random>

#include "board/randomsetup.h"
#include "search/searchfixture.h"

namespace {

class SearchOddSetUps : public SearchFixture {};

TEST_F(SearchOddSetUps, EverySetUpIsSearchedToALegalMove) {
  std::mt19937 rng(1221);
  int searched = 0;
  for (int i = 0; i < 150; ++i) {
    std::unique_ptr<BitBoard> setUp = randomSetUp(rng);
    *game = *setUp;
    theSearch->restartRecord();
    const std::string where = describe(*game);
    MoveList* legal = getLegalMoves(game);
    const bool hasMove = !legal->Empty();
    delete legal;
    const Move best = search(3);
    ASSERT_TRUE(game->samePosition(*setUp)) << where;
    ASSERT_TRUE(game->isConsistent()) << where;
    if (!hasMove) continue;
    ++searched;
    std::unique_ptr<Move> found(legalMove(text(best)));
    EXPECT_TRUE(found) << where << ": " << text(best);
  }
  EXPECT_GT(searched, 100);
}

}  // namespace
