// Dead draws, the lazy exit and the lone king against rook or queen.
#include "eval/evalfixture.h"

namespace {

struct Window {
  short alpha, beta;
};
const Window kWindows[] = {{-30000, 30000}, {-100, 100}, {500, 700}, {-700, -500}};

struct DrawCase {
  const char* men;
  const char* what;
};

const DrawCase kDraws[] = {
    {"Ke1 ke8", "bare kings"},
    {"Ke1 Ng1 ke8", "knight"},
    {"Ke1 ke8 bc8", "black bishop"},
    {"Ke1 Bc1 ke8 ng8", "bishop against knight"},
    {"Ke1 Nb1 Ng1 ke8", "two knights"},
    {"Ke1 ke8 nb8 ng8", "two black knights"},
    {"Ke1 Pa4 ka7", "king in front of the a-pawn"},
    {"Kh2 kb8 ph5", "king in front of the black h-pawn"},
    {"Ka1 Bd3 kh8 pf2", "bishop on the a6-f1 diagonal through f1"},
    {"Ke1 Pc5 kh8 bh3", "black bishop on the h3-c8 diagonal through c8"},
};

TEST_F(EvalTest, DeadDrawsScoreZeroForEitherSideAndAnyWindow) {
  for (const DrawCase& c : kDraws) {
    for (uint8_t side : {WHITE, BLACK}) {
      setup(c.men, side);
      for (const Window& w : kWindows)
        EXPECT_EQ(evaluate(w.alpha, w.beta), 0)
            << c.what << " side " << int(side) << " window " << w.alpha << "," << w.beta;
    }
  }
}

struct ScoreCase {
  const char* men;
  int white;  // score with white to move; black to move gets its negation
  const char* why;
};

// Near misses of the draw rules are evaluated in full.
const ScoreCase kNotDraws[] = {
    // 610 - 2 (Ke1) - 8 (Nb1) - 8 (Bc1) + 2 (ke8)
    {"Ke1 Nb1 Bc1 ke8", 594, "knight and bishop"},
    // 100 - 2 (Ke1) + 1 (kb7) + pawn 95 (free a-file 100, a4 10, isolated -15)
    {"Ke1 Pa4 kb7", 194, "king beside the a-pawn"},
    // -210 - 2 (Ka1) + 2 (kh8) + 4 (bh4) + pawn 105 (free c-file 100, c5 20, isolated -15)
    {"Ka1 Pc5 kh8 bh4", -101, "black bishop off the diagonals through c8"},
};

TEST_F(EvalTest, NearMissesOfTheDrawRulesAreEvaluated) {
  for (const ScoreCase& c : kNotDraws) {
    setup(c.men, WHITE);
    EXPECT_EQ(evaluate(), c.white) << c.why;
    setup(c.men, BLACK);
    EXPECT_EQ(evaluate(), -c.white) << c.why;
  }
  // No diagonal through c3 reaches f1.
  setup("Ka1 Bc3 kh8 pf2");
  EXPECT_NE(evaluate(), 0);
}

// Two rooks against the bare king: material 1000, lone-king score 1022.
TEST_F(EvalTest, LazyExitReturnsMaterialWhenFarOutsideTheWindow) {
  struct Case {
    uint8_t side;
    short alpha, beta;
    int expected;
  };
  const Case cases[] = {
      {WHITE, -100, 100, 1000},     {BLACK, -100, 100, -1000},
      {WHITE, -30000, 30000, 1022}, {BLACK, -30000, 30000, -1022},
      {WHITE, -100, 799, 1000},     {WHITE, -100, 800, 1022},   // above beta + 200
      {BLACK, -799, 100, -1000},    {BLACK, -800, 100, -1022},  // below alpha - 200
      {WHITE, 1201, 1300, 1000},    {WHITE, 1200, 1300, 1022},
  };
  for (const Case& c : cases) {
    setup("Kg1 Ra1 Rb1 kh8", c.side);
    EXPECT_EQ(evaluate(c.alpha, c.beta), c.expected)
        << "side " << int(c.side) << " window " << c.alpha << "," << c.beta;
  }
}

const ScoreCase kLoneKings[] = {
    // 500 - 2 * 7 (distance g1-h8) + 18 (h8 corner) + 18
    {"Kg1 Ra1 kh8", 522, "rook against the king in the corner"},
    // -500 + 2 * 7 - 18 (h1 corner) - 18
    {"Kh1 kg8 ra8", -522, "black rook against the white king"},
    // 900 - 2 * 2 + 10 (d8) + 18
    {"Ke6 Qb7 kd8", 924, "queen"},
    // the rest of white's material only counts as material
    {"Kg1 Ra1 Nb1 Pc2 kh8", 922, "rook with knight and pawn"},
};

TEST_F(EvalTest, LoneKingAgainstRookOrQueenIsDrivenToTheEdge) {
  for (const ScoreCase& c : kLoneKings) {
    setup(c.men, WHITE);
    EXPECT_EQ(evaluate(), c.white) << c.why;
    setup(c.men, BLACK);
    EXPECT_EQ(evaluate(), -c.white) << c.why;
  }
}

}  // namespace
