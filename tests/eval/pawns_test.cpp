// Pawn structure and the pawn table.
#include <vector>

#include "eval/evalfixture.h"

namespace {

// Calls pawnStructure directly, past the pawn table and the phase test, so the caller picks the
// phase through endgame. The result is white minus black whoever is to move, and tests that don't
// check the file masks leave the pointers null.
int structure(const BitBoard& b, bool endgame, uint8_t* white = nullptr, uint8_t* black = nullptr) {
  uint8_t w = 0, k = 0;
  const int d = pawnStructure(&b, endgame, &w, &k);
  if (white) *white = w;
  if (black) *black = k;
  return d;
}

TEST_F(EvalTest, PawnStructureOfSmallCases) {
  struct Case {
    const char* men;
    bool endgame;
    int d;
    // One bit per file with the a-file lowest: pawns on e4 and e5 share bit 4, 0x10, while pawns
    // on the c- and d-files give 0x0C.
    uint8_t whiteFiles, blackFiles;
    const char* why;
  };
  const Case cases[] = {
      {"Ke1 Pa2 ke8", false, 37, 0x01, 0x00, "free a-file 50, a2 2, isolated -15"},
      {"Ke1 Pa2 ke8", true, 85, 0x01, 0x00, "free a-file 100, a2 0, isolated -15"},
      // white 40 + 15 + (15 - 30) + 20 + 8 - 15; black -50 - 2 + 15
      {"Ke1 Pe4 Pe5 ke8 ph7", false, 16, 0x10, 0x80, "doubled e-pawns against the h-pawn"},
      // white: free d-file 40, centre 15, tripled 15 - 45, c2 2 + d3 10 + d4 20 + d5 8;
      // black: b7 -2, isolated +15
      {"Ke1 Pd3 Pd4 Pd5 Pc2 ke8 pb7", false, 78, 0x0C, 0x02, "tripled d-pawns beside the c-pawn"},
      // no file is free, though b4 stands behind a5; a5 1 + c2 2, two isolated
      // -30; black b4 -1, isolated +15
      {"Ke1 Pa5 Pc2 ke8 pb4", false, -13, 0x05, 0x02,
       "an enemy pawn beside the file, even behind, spoils the free file"},
  };
  for (const Case& c : cases) {
    setup(c.men);
    uint8_t white = 0xFF, black = 0xFF;
    EXPECT_EQ(structure(*board, c.endgame, &white, &black), c.d) << c.why;
    EXPECT_EQ(white, c.whiteFiles) << c.why;
    EXPECT_EQ(black, c.blackFiles) << c.why;
  }
}

// A lone pawn scores its cell plus the free-file, centre and isolation terms.
TEST_F(EvalTest, PawnTablesMatchTheirDiagrams) {
  struct Cell {
    const char* square;
    int value;
  };
  struct Table {
    const char* name;
    char pawn;
    bool endgame;
    std::vector<Cell> cells;
  };
  const Table tables[] = {
      {"whitePawnTable",
       'P',
       false,
       {{"a2", 2},
        {"d2", -10},
        {"e2", -10},
        {"h2", 2},
        {"c3", 3},
        {"d3", 10},
        {"c4", 8},
        {"e4", 20},
        {"b5", 1},
        {"c5", 5},
        {"d5", 8},
        {"a6", 30},
        {"g7", 50}}},
      {"blackPawnTable",
       'p',
       false,
       {{"a7", 2},
        {"d7", -12},
        {"e7", -12},
        {"h7", 2},
        {"c6", 3},
        {"e6", 10},
        {"c5", 8},
        {"d5", 20},
        {"b4", 1},
        {"f4", 5},
        {"e4", 8},
        {"h3", 30},
        {"b2", 50}}},
      {"whitePawnEndgameTable",
       'P',
       true,
       {{"a2", 0}, {"d3", 0}, {"c4", 10}, {"e5", 20}, {"h6", 35}, {"b7", 60}}},
      {"blackPawnEndgameTable",
       'p',
       true,
       {{"a7", 0}, {"d6", 0}, {"c5", 10}, {"e4", 20}, {"h3", 35}, {"b2", 60}}},
  };
  for (const Table& t : tables) {
    for (const Cell& cell : t.cells) {
      // No cell in the tables is a1 or h8, so the pawn never lands on a king.
      setup(std::string("Ka1 kh8 ") + t.pawn + cell.square);
      const bool centre = cell.square[0] == 'd' || cell.square[0] == 'e';
      const int free = (centre ? 40 : 50) * (t.endgame ? 2 : 1);
      // A white pawn on e4 gives 40 + 15 + 20 - 15 = 60 in the middlegame. On b7 in the endgame
      // the free file doubles to 100, so 100 + 60 - 15 = 145.
      const int lone = free + (centre ? 15 : 0) + cell.value - 15;
      const int sign = t.pawn == 'P' ? 1 : -1;
      EXPECT_EQ(structure(*board, t.endgame), sign * lone) << t.name << " " << cell.square;
    }
  }
}

// K+P against K+N: -200 - 2 (Ke1) + 2 (ke8) + 8 (nb8) = -192 plus the pawns.
const char* const kEndgame = "Ke1 Pa2 ke8 nb8";
// The a2 pawn's material is already in here (100 - 300 = -200); only its structure score, 37 or
// 85, is added by the tests.
const int kEndgameWithoutPawns = -192;

TEST_F(EvalTest, PawnTableKeepsThePhaseOfTheFirstProbe) {
  // Black's five pieces make this a middlegame, so 37 is stored. The key covers pawns only, so the
  // endgame below finds the same entry and scores -192 + 37 = -155 until the table is cleared.
  setup("Ke1 Pa2 ke8 qd8 ra8 rh8 nb8 bc8");
  evaluate();
  const uint32_t key = board->pawnHashKey;
  EXPECT_EQ(pawnEntry().key, key);
  EXPECT_EQ(pawnEntry().score, 37);
  EXPECT_EQ(pawnEntry().whiteFiles, 0x01);
  EXPECT_EQ(pawnEntry().blackFiles, 0x00);

  setup(kEndgame);
  ASSERT_EQ(board->pawnHashKey, key);
  EXPECT_EQ(evaluate(), kEndgameWithoutPawns + 37);
  EXPECT_EQ(pawnEntry().score, 37);

  theHash->clear();
  EXPECT_EQ(evaluate(), kEndgameWithoutPawns + 85);
}

TEST_F(EvalTest, PawnTableSlotClashRecomputesAndReplaces) {
  setup(kEndgame);
  // The slot comes from the board's own key, but the stored key differs in its top bit, so the
  // probe lands here and must reject the entry. The odd score and masks would show if any of it
  // were used.
  setPawnEntry(PawnEntry{999, 0xAA, 0x55, board->pawnHashKey ^ 0x80000000u});
  EXPECT_EQ(evaluate(), kEndgameWithoutPawns + 85);
  EXPECT_EQ(pawnEntry().key, board->pawnHashKey);
  EXPECT_EQ(pawnEntry().score, 85);
  EXPECT_EQ(pawnEntry().whiteFiles, 0x01);
  EXPECT_EQ(pawnEntry().blackFiles, 0x00);
}

TEST_F(EvalTest, BypassNeitherReadsNorWritesThePawnTable) {
  setup(kEndgame);
  onInputThread = true;
  EXPECT_EQ(evaluate(), kEndgameWithoutPawns + 85);
  EXPECT_EQ(pawnEntry().key, 0u);
  EXPECT_EQ(pawnEntry().score, 0);

  // This entry matches the key, so a read would yield 500 and a write would replace it. Once the
  // flag is off, the same entry is used, which proves it could have been found.
  setPawnEntry(PawnEntry{500, 0, 0, board->pawnHashKey});
  EXPECT_EQ(evaluate(), kEndgameWithoutPawns + 85);
  EXPECT_EQ(pawnEntry().score, 500);
  onInputThread = false;
  EXPECT_EQ(evaluate(), kEndgameWithoutPawns + 500);
}

TEST_F(EvalTest, NoPawnsLeaveThePawnTableAlone) {
  // -2 (Kg1) + 5 (Qd4) against -2 (ke8) - 2 (qd8)
  setup("Kg1 Qd4 ke8 qd8");
  ASSERT_EQ(board->pawnHashKey, 0u);
  // Without pawns the key is 0, which is also the key of a cleared slot. A probe would therefore
  // match this entry and add 777 to the 7 expected from the pieces.
  setPawnEntry(PawnEntry{777, 0x01, 0x02, 0});
  EXPECT_EQ(evaluate(), 7);
  EXPECT_EQ(pawnEntry().score, 777);
  EXPECT_EQ(pawnEntry().whiteFiles, 0x01);
  EXPECT_EQ(pawnEntry().blackFiles, 0x02);
}

}  // namespace
