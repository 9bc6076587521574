// Kings and pieces: placement tables, trapped rooks, castling and shields,
// development, rooks on the seventh and files without pawns.
#include <utility>
#include <vector>

#include "eval/evalfixture.h"

namespace {

TEST_F(EvalTest, InitialPositionIsTheCentrePawnTablesEdge) {
  board->initBoard();
  board->HashCode();
  board->plyCount = 0;
  const auto before = std::make_unique<BitBoard>(*board);
  EXPECT_EQ(evaluate(), 4);
  EXPECT_TRUE(board->samePosition(*before));  // evaluating changes nothing
  board->sideToMove = BLACK;
  EXPECT_EQ(evaluate(), -4);
}

struct ScoreCase {
  const char* men;
  int white;
  const char* why;
};

// All endgames (one piece besides pawns), so only squares, traps, shields
// and pawns count. Kings on the back rank score -2 here.
const ScoreCase kTrappedRooks[] = {
    // 500 - 2 - 1 (Rh1) - 150 + 2 (ka8) - 3 (a7 shields ka8) + pawns 0
    {"Kg1 Rh1 Ph3 ka8 pa7", 346, "h1 rook behind the g1 king and h3 pawn"},
    {"Kh2 Rh1 Ph3 ka8 pa7", 496, "king on h2 frees the rook"},
    // 500 - 2 - 1 - 150 + 2 - 3 + pawns 10 (a4)
    {"Kd1 Ra1 Pa4 ka8 pa7", 356, "a1 rook behind the d1 king and a4 pawn"},
    {"Ke1 Ra1 Pa4 ka8 pa7", 506, "king on e1 does not shut in the a1 rook"},
    // -500 - 2 + 3 (h2 shields Kh1) + 2 (kd8) - 4 (rc8) + 150 + pawns 0
    {"Kh1 Ph2 kd8 rc8 pc6", -351, "c8 rook behind the d8 king and c6 pawn"},
    // -400 - 2 + 2 - 4 + pawns 120 (free c-file 100, c6 35, isolated -15)
    {"Kh1 Pc6 kd8 rc8", -284, "a white pawn on c6 does not shut in the rook"},
    // The traps hold for either side in either corner: 500 - 1 (Rh8) - 150
    // + pawns -25 (free files 100 each, h6 35, a2 60)
    {"Kg8 Rh8 Ph6 ka1 pa2", 324, "h8 rook behind its own g8 king and h6 pawn"},
    {"Kh7 Rh8 Ph6 ka1 pa2", 474, "king on h7 frees the rook"},
};

TEST_F(EvalTest, TrappedRooksCost150) {
  for (const ScoreCase& c : kTrappedRooks) EXPECT_EQ(whiteScore(c.men), c.white) << c.why;
}

// Middlegame after the opening (30 plies): pawns on every file but e, kings
// castled short and shielded. 500 + 20 (Kg1) + 7 (Re1) + 10 (knights) - 14
// (kg8) - 10 (knights) + 9 - 9 (shields) + pawns 2 + files.
const char* const kOpenE =
    "Nc3 Nf3 Pa2 Pb2 Pc2 Pd2 Pf2 Pg2 Ph2 kg8 nc6 nf6 pa7 pb7 pc7 pd7 pf7 pg7 ph7 ";

TEST_F(EvalTest, FilesWithoutPawnsRewardTheMajorityAndChargeTheKing) {
  const ScoreCase cases[] = {
      {"Kg1 Re1", 539, "rook on the open e-file: +12 twice"},
      {"Kf1 Re1", 518, "king f1 (5 instead of 20) beside the open file: -6"},
      {"Kg1 Rd1", 515, "rook behind its own d-pawn: nothing on the e-file"},
      // 515 - 500 - 7 (re8), and -12 twice on the e-file
      {"Kg1 Rd1 re8", -16, "black rook on the open e-file"},
      // 539 - 24 - 507 (re8); the queens stand on 3
      {"Kg1 Re1 re8", 8, "one rook each on the e-file: no majority"},
      {"Kg1 Re1 Qe2 re8", 935, "rook and queen against a rook: +12 twice"},
      {"Kg1 Re1 qe7 re8", -919, "two against one for black: -12 twice"},
  };
  for (const ScoreCase& c : cases)
    EXPECT_EQ(whiteScore(std::string(kOpenE) + c.men, 30), c.white) << c.why;
  // No pawns at all: a king in the corner stands beside two files, not three.
  // 300 - 2 (Kh1 16, Qd1 -2, Bc1 -8, Nb1 -8) - 4 (kg8 14, qd8 -2, bc8 -8) - 10 + 5
  // (minors at home) - 12 (Kh1: g, h) + 18 (kg8: f, g, h)
  EXPECT_EQ(whiteScore("Kh1 Qd1 Bc1 Nb1 kg8 qd8 bc8"), 295);
}

// Rooks on c6/d6 in a middlegame: 636 with the rooks below the seventh.
TEST_F(EvalTest, RooksOnTheSeventhCountOnce) {
  const std::string rest = " Kg1 Nf3 Pf2 Pg2 Ph2 kg8 nb8 nf6 pa7 pf7 pg7 ph7";
  EXPECT_EQ(whiteScore("Rc6 Rd6" + rest, 30), 636);
  EXPECT_EQ(whiteScore("Rc7 Rd6" + rest, 30), 651);
  EXPECT_EQ(whiteScore("Rc7 Rd7" + rest, 30), 651);
}

// A rook stepping onto the seventh (or second) rank changes nothing but this
// term: same file, same table cell.
TEST_F(EvalTest, RooksOnTheSeventhNeedAPawnOrTheKingThere) {
  struct Case {
    const char* before;
    const char* after;
    const char* rest;
    int change;
    const char* why;
  };
  const Case cases[] = {
      {"Rc6", "Rc7", " Rd6 Kg1 Nf3 Pf2 Pg2 Ph2 kg7 nb8 nd8 pa5 pf5 pg5 ph5", 15, "king on g7"},
      {"Rc6", "Rc7", " Rd6 Kg1 Nf3 Pf2 Pg2 Ph2 kg6 nb8 nd8 pa5 pf5 pg5 ph5", 0, "neither"},
      {"Rc6", "Rc7", " Rd6 Kg1 Nf3 Pf2 Pg2 Ph2 kg6 nb8 nd8 pa7 pf5 pg5 ph5", 15, "pawn on a7"},
      {"rc3", "rc2", " Kg3 Nb1 Nf3 Pf2 Pg2 Ph2 kg8 nb8 nf6 pf7 pg7 ph7", -15, "pawns on rank 2"},
      {"rc3", "rc2", " Kg2 Nb1 Nf3 Pf4 Pg4 Ph4 kg8 nb8 nf6 pf7 pg7 ph7", -15, "king on g2"},
      {"rc3", "rc2", " Kg3 Nb1 Nf3 Pf4 Pg4 Ph4 kg8 nb8 nf6 pf7 pg7 ph7", 0, "neither"},
  };
  for (const Case& c : cases) {
    const int before = whiteScore(c.before + std::string(c.rest), 30);
    EXPECT_EQ(whiteScore(c.after + std::string(c.rest), 30) - before, c.change) << c.why;
  }
}

TEST_F(EvalTest, CastlingRightsAndShieldsScoreIndependently) {
  // Kings at home with both rights: the rights cancel, no shields.
  const std::string men = "Ke1 Nb1 Nc3 Nf3 Ng1 Pf2 Pg2 Ph2 ke8 nb8 nc6 nf6 ng8 pf7 pg7 ph7";
  const int none = whiteScore(men, 30);
  board->whiteShortCastle = board->whiteLongCastle = 1;
  EXPECT_EQ(evaluate(), none + 10);
  board->blackShortCastle = 1;
  EXPECT_EQ(evaluate(), none + 5);
}

// An endgame, where every back-rank square has the same king cell, so only
// the shields change as the kings walk along their first rank.
TEST_F(EvalTest, PawnShieldsCountThreePerPawnInFrontOfTheCastledKing) {
  const std::string pawns = "Pa2 Pb2 Pc2 Pd2 Pf2 Pg2 pa7 pb7 pc7 pd7 pg7 ph7 ";
  struct Case {
    const char* kings;
    int change;
  };
  const Case cases[] = {
      {"Ka1 ke8", 12}, {"Kb1 ke8", 12},  {"Kc1 ke8", 12}, {"Kd1 ke8", 0},  {"Kf1 ke8", 6},
      {"Kh1 ke8", 6},  {"Ke1 kb8", -12}, {"Ke1 kd8", 0},  {"Ke1 kf8", -6}, {"Ke1 kh8", -6},
  };
  const int home = whiteScore(pawns + "Ke1 ke8");
  for (const Case& c : cases) EXPECT_EQ(whiteScore(pawns + c.kings) - home, c.change) << c.kings;
}

// Played moves change the opening terms; the initial position scores 4.
TEST_F(EvalTest, DevelopmentAndBlockedCentrePawnsOnlyInTheOpening) {
  struct Case {
    int8_t from, to, piece;
    int plies, white;
    const char* why;
  };
  const Case cases[] = {
      // +13 (knight c3 against b1), +5 (one minor less at home)
      {B1, C3, WKNIGHT, 0, 22, "knight developed"},
      {B1, C3, WKNIGHT, 29, 22, "still the opening"},
      {B1, C3, WKNIGHT, 30, 17, "after 30 plies the home minors cost nothing"},
      {B1, D3, WKNIGHT, 0, -8, "knight on d3 blocks the d2 pawn: -30"},
      {G1, E3, WKNIGHT, 0, -8, "knight on e3 blocks the e2 pawn: -30"},
      {G8, E6, BKNIGHT, 0, 16, "black knight on e6 blocks the e7 pawn: +30"},
      {B8, D6, BKNIGHT, 0, 16, "black knight on d6 blocks the d7 pawn: +30"},
  };
  for (const Case& c : cases) {
    board->initBoard();
    board->setSquare(c.from, EMPTY);
    board->setSquare(c.to, c.piece);
    board->countMaterial();
    board->HashCode();
    board->plyCount = c.plies;
    EXPECT_EQ(evaluate(), c.white) << c.why;
  }
}

TEST_F(EvalTest, QueenOffTheBackRankLeavesTheMinorsUndeveloped) {
  // 300 + 7 (Kg1 20, Qd2 3, Bc1 -8, Nb1 -8) - 4 (kg8 14, qd8 -2, bc8 -8)
  // - 25 - 10 (two minors at home, queen gone) + 5 (bc8 at home, queen home)
  EXPECT_EQ(whiteScore("Kg1 Qd2 Bc1 Nb1 kg8 qd8 bc8"), 273);
  // The queen at home: -2 on d1, and no -25.
  EXPECT_EQ(whiteScore("Kg1 Qd1 Bc1 Nb1 kg8 qd8 bc8"), 293);
}

TEST_F(EvalTest, FourPiecesOrFewerAreAnEndgame) {
  // -2 (Kg1) + 3 (Qd2) - 8 (Bc1) against -2 (kg8) - 2 (qd8) - 8 (bc8), no
  // development, no files
  EXPECT_EQ(whiteScore("Kg1 Qd2 Bc1 kg8 qd8 bc8"), 5);
}

// Placement tables: one man walks over squares of a position in which
// nothing else depends on where it stands (pawns of both colours on every
// file, kings clear of traps and shields, 30 plies played), so each step
// changes the score by the difference of the printed cells.
struct TableCase {
  const char* table;
  const char* rest;  // the other men
  char man;
  std::vector<std::pair<const char*, int>> cells;  // square, printed value
};

const char* const kWall36 = "Pa3 Pb3 Pc3 Pd3 Pe3 Pf3 Pg3 Ph3 pa6 pb6 pc6 pd6 pe6 pf6 pg6 ph6 ";
const char* const kWall45 = "Pa4 Pb4 Pc4 Pd4 Pe4 Pf4 Pg4 Ph4 pa5 pb5 pc5 pd5 pe5 pf5 pg5 ph5 ";
const TableCase kTables[] = {
    {"whiteKingTable",
     "Nb7 Nc7 Bg7 nb2 nc2 ng2 ke8 ",
     'K',
     {{"a1", 16},
      {"b1", 14},
      {"c1", 10},
      {"d1", -10},
      {"e1", -10},
      {"f1", 5},
      {"g1", 20},
      {"h1", 16},
      {"a2", -2},
      {"d2", -5},
      {"a4", -8},
      {"d4", -10},
      {"d5", -20},
      {"e5", -20},
      {"h5", -8},
      {"h8", -8}}},
    {"whiteKingTable",
     "Nb7 Nc7 Bg7 nb2 nc2 ng2 ke8 ",
     'K',
     {{"a1", 16}, {"a3", -4}, {"c3", -7}, {"d3", -8}, {"f6", -8}}},
    {"blackKingTable",
     "Nb7 Nc7 Bg7 nb2 nc2 ng2 Ke1 ",
     'k',
     {{"a8", 16},
      {"b8", 20},
      {"c8", 5},
      {"d8", -10},
      {"e8", -10},
      {"f8", 10},
      {"g8", 14},
      {"h8", 16},
      {"a7", -2},
      {"d7", -5},
      {"a5", -8},
      {"d5", -10},
      {"d4", -20},
      {"e4", -20},
      {"h4", -8},
      {"a1", -8}}},
    {"blackKingTable",
     "Nb7 Nc7 Bg7 nb2 nc2 ng2 Ke1 ",
     'k',
     {{"a8", 16}, {"a6", -4}, {"c6", -7}, {"e6", -8}, {"c3", -8}}},
    {"kingEndgameTable",
     "ke8 ",
     'K',
     {{"a1", -2},
      {"d1", -2},
      {"b2", -1},
      {"c2", -1},
      {"a4", -2},
      {"b4", -1},
      {"c4", 5},
      {"d4", 10},
      {"e5", 10},
      {"f5", 5},
      {"g7", -1},
      {"h8", -2}}},
    {"kingEndgameTable", "ke8 ", 'K', {{"a1", -2}, {"c3", 5}, {"b3", -1}, {"f6", 5}, {"h6", -2}}},
    {"kingEndgameTable", "Ke1 ", 'k', {{"a8", -2}, {"b7", -1}, {"d5", 10}, {"c4", 5}, {"h1", -2}}},
    {"rookTable",
     "Nb7 Nc7 Bg7 nb2 nc2 Ke1 ke8 ",
     'R',
     {{"a1", -1},
      {"b1", -1},
      {"c1", 4},
      {"d1", 7},
      {"e2", 7},
      {"f4", 4},
      {"g5", -1},
      {"h8", -1},
      {"c8", 4}}},
    {"rookTable",
     "Nb7 Nc7 Bg7 nb2 nc2 Ke1 ke8 ",
     'r',
     {{"a1", -1}, {"d6", 7}, {"c3", 4}, {"h3", -1}}},
    {"queenTable",
     "Nb7 Nc7 Bg7 nb2 nc2 Ke1 ke8 ",
     'Q',
     {{"a1", -2},
      {"d1", -2},
      {"a2", 3},
      {"e2", 3},
      {"a4", 1},
      {"b4", 3},
      {"c5", 5},
      {"h5", 1},
      {"d8", -2},
      {"h7", 3}}},
    {"queenTable",
     "Nb7 Nc7 Bg7 nb2 nc2 Ke1 ke8 ",
     'q',
     {{"a1", -2}, {"a3", 1}, {"c3", 3}, {"d3", 5}, {"a6", 1}, {"b6", 3}, {"d6", 5}}},
    {"bishopTable",
     "Nb7 Nc7 Bg7 nb2 nc2 Ke1 ke8 ",
     'B',
     {{"a1", -8},
      {"a2", -4},
      {"d2", -2},
      {"h2", -4},
      {"c4", 5},
      {"d4", 10},
      {"b5", -2},
      {"e5", 10},
      {"a5", -4},
      {"h8", -8},
      {"d7", -2}}},
    {"bishopTable",
     "Nb7 Nc7 Bg7 nb2 nc2 Ke1 ke8 ",
     'b',
     {{"a1", -8}, {"a3", -4}, {"c3", 5}, {"f6", 5}, {"h6", -4}}},
    {"knightTable",
     "Nb7 Nc7 Bg7 nb2 nc2 Ke1 ke8 ",
     'N',
     {{"a1", -10},
      {"b1", -8},
      {"a2", -4},
      {"g2", -3},
      {"d2", -2},
      {"d4", 10},
      {"c5", 5},
      {"a5", -3},
      {"b4", -2},
      {"g8", -8},
      {"h8", -10},
      {"h7", -4}}},
    {"knightTable",
     "Nb7 Nc7 Bg7 nb2 nc2 Ke1 ke8 ",
     'n',
     {{"a1", -10}, {"b3", -2}, {"c3", 5}, {"a6", -3}, {"e6", 5}}},
};

TEST_F(EvalTest, PlacementTablesMatchTheirDiagrams) {
  for (const TableCase& t : kTables) {
    // Squares on ranks 3 and 6 need the pawns on ranks 4 and 5, and back.
    bool onWall36 = true;
    for (const auto& cell : t.cells)
      if (cell.first[1] == '3' || cell.first[1] == '6') onWall36 = false;
    const std::string rest = std::string(onWall36 ? kWall36 : kWall45) + t.rest;
    const int sign = std::isupper(static_cast<unsigned char>(t.man)) ? 1 : -1;
    const auto& ref = t.cells.front();
    const int base = whiteScore(rest + t.man + ref.first, 30);
    for (const auto& cell : t.cells) {
      EXPECT_EQ(whiteScore(rest + t.man + cell.first, 30) - base, sign * (cell.second - ref.second))
          << t.table << " " << t.man << " on " << cell.first;
    }
  }
}

}  // namespace
