// The quiescence's stand pat may stop short once the score is known to reach
// beta; below beta it must be the evaluation itself.
#include <gtest/gtest.h>

#include <random>

#include "board/randomsetup.h"
#include "eval/evalfixture.h"

namespace {

// Every beta near the score, where a bound that is off by a term shows, and
// a few far away.
void expectStandPatAgrees(const BitBoard& b) {
  const int full = positionalEvaluate(b);
  for (int beta = full - 40; beta <= full + 40; ++beta) {
    const int stand = standPatScore(b, beta);
    if (full >= beta)
      ASSERT_GE(stand, beta) << describe(b) << " beta " << beta;
    else
      ASSERT_EQ(stand, full) << describe(b) << " beta " << beta;
  }
  for (int beta : {-30000, -1000, 1000, 30000}) {
    const int stand = standPatScore(b, beta);
    ASSERT_TRUE(full >= beta ? stand >= beta : stand == full) << describe(b) << " beta " << beta;
  }
}

}  // namespace

// Random men, doubled and missing kings included, with the pawn table in use
// and bypassed; plies 0 and 40 for positions in and past the opening.
TEST_F(EvalTest, StandPatIsTheScoreBelowBetaAndAtLeastBetaAbove) {
  std::mt19937 rng(29);
  for (int i = 0; i < 3000; ++i) {
    auto b = randomSetUp(rng);
    b->plyCount = i % 2 ? 40 : 0;
    onInputThread = i % 3 == 0;
    expectStandPatAgrees(*b);
  }
}

// Two rooks against none on an open file, and kings beside three open files:
// the file terms at their largest against the side to move, either side.
TEST_F(EvalTest, StandPatBoundsTheFileTerms) {
  const char* const positions[] = {
      "Kg1 Qd1 Rf1 Pa2 Pb2 Pc2 Pf2 Pg2 Ph2 kg8 re8 re7 qd8 pa7 pb7 pc7 pf7 pg7 ph7",
      "Kg1 Re1 Re2 Qd1 Pa2 Pb2 Pc2 Pf2 Pg2 Ph2 kg8 qd8 rf8 pa7 pb7 pc7 pf7 pg7 ph7",
      "Kd1 Ra1 Rh1 Nf3 Pa2 Pb2 Pg2 Ph2 kg8 ra8 rh8 nc6 pa7 pb7 pf7 pg7 ph7",
  };
  for (const char* men : positions)
    for (uint8_t side : {WHITE, BLACK}) expectStandPatAgrees(setup(men, side, 40));
}
