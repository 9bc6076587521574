// Typed moves in every accepted form, and the refusals, through the real
// binary; each case loads its position from a FEN file in force mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface/session.h"
#include "positions/tempdir.h"

namespace {

// A board square and the two characters expected there, colour then piece, such as "WK"; an empty
// square is two spaces, so a row can also demand that the mover has left its origin.
struct Cell {
  const char* square;
  const char* piece;  // as "bd" shows it
};

// A non-null refusal means the move must be rejected; the test then never reads the cells, so
// those rows leave them empty.
struct MoveCase {
  const char* fen;
  const char* typed;
  const char* refusal;      // the "Illegal move: " text, or null when played
  std::vector<Cell> after;  // cells checked when played
};

const char* const kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
const char* const kCastleWhite = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
const char* const kPromotion = "8/4P3/8/8/8/8/k7/4K3 w - - 0 1";
const char* const kPawnTakes = "4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1";
// Both knights reach d2, so the cases can tell a bare "Nd2", which moves the b1 knight, from
// "Nbd2" and "Nfd2".
const char* const kTwoKnights = "4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1";

// A refusal repeats the typed text, except for castling: "O-O" without white's right is reported
// as "e1g1". Case matters too: "e7e8q" is played while "e7e8Q" is refused.
const std::vector<MoveCase> kCases = {
    {kCastleWhite, "O-O", nullptr, {{"g1", "WK"}, {"f1", "WR"}, {"e1", "  "}, {"h1", "  "}}},
    {"r3k2r/8/8/8/8/8/8/R3K2R w kq - 0 1", "O-O", "e1g1", {}},
    {kCastleWhite, "0-0-0", nullptr, {{"c1", "WK"}, {"d1", "WR"}, {"a1", "  "}}},
    {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "o-o-o", nullptr, {{"c8", "BK"}, {"d8", "BR"}}},
    {kPromotion, "e7e8q", nullptr, {{"e8", "WQ"}, {"e7", "  "}}},
    {kPromotion, "e7e8n", nullptr, {{"e8", "WN"}}},
    {kPromotion, "e7e8", "e7e8", {}},
    {kPromotion, "e7e8Q", "e7e8Q", {}},
    {kPromotion, "e8=Q", "e8=Q", {}},
    {kPromotion, "e8Q", nullptr, {{"e8", "WQ"}}},
    // The short form plays the list's first promotion whatever letter follows.
    {kPromotion, "e8n", nullptr, {{"e8", "WQ"}}},
    {"3r4/4P3/8/8/8/8/k7/4K3 w - - 0 1", "exd8n", nullptr, {{"d8", "WQ"}, {"e7", "  "}}},
    {kPawnTakes, "exd5", nullptr, {{"d5", "WP"}, {"e4", "  "}}},
    {kPawnTakes, "Pexd5", nullptr, {{"d5", "WP"}, {"e4", "  "}}},
    {kPawnTakes, "Pxd5", "Pxd5", {}},
    {kTwoKnights, "Nd2", nullptr, {{"d2", "WN"}, {"b1", "  "}, {"f3", "WN"}}},
    {kTwoKnights, "Nbd2", nullptr, {{"d2", "WN"}, {"b1", "  "}, {"f3", "WN"}}},
    {kTwoKnights, "Nfd2", nullptr, {{"d2", "WN"}, {"b1", "WN"}, {"f3", "  "}}},
    {"4k3/8/8/3R4/8/8/8/R3K3 w - - 0 1", "R1d1", nullptr, {{"d1", "WR"}, {"a1", "  "}, {"d5", "WR"}}},
    {"3nk3/8/8/3R4/8/8/8/R3K3 w - - 0 1", "R5xd8", nullptr, {{"d8", "WR"}, {"d5", "  "}}},
    {kStart, "Ng1f3", nullptr, {{"f3", "WN"}, {"g1", "  "}}},
    {kStart, "Ng1f4", "Ng1f4", {}},
    {kStart, "Nf3", nullptr, {{"f3", "WN"}}},
    {kStart, "Nf3!", "Nf3!", {}},
    {kStart, "nf3", "nf3", {}},
    {"4k3/8/8/8/4P3/8/4P3/4K3 w - - 0 1", "e5", "e5", {}},
    {"4k3/8/8/8/4P3/8/4P3/4K3 w - - 0 1", "e4e5", nullptr, {{"e5", "WP"}, {"e2", "WP"}}},
    {"4k3/8/8/8/8/8/8/4K2Q w - - 0 1", "Qh5+", nullptr, {{"h5", "WQ"}}},
};

TEST(InterfaceMoveInput, TypedFormsAndRefusals) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  Session s;
  // Without force mode the engine would answer the played moves, adding output and changing the
  // cells checked below.
  s.send("force");
  int n = 0;
  for (const MoveCase& c : kCases) {
    SCOPED_TRACE(std::string(c.fen) + " : " + c.typed);
    std::string file = dir.write("case" + std::to_string(n++) + ".fen", std::string(c.fen) + "\n");
    // One engine serves all cases; each load replaces the position the previous case left.
    s.sendAll({"load " + file, c.typed});
    Lines out = s.sync();
    Lines want = {"Position loaded"};
    if (c.refusal) want.push_back(std::string("Illegal move: ") + c.refusal);
    // The whole output must match, so a played move prints nothing of its own: "Nf3" leaves just
    // "Position loaded", "Nf3!" adds one refusal line.
    EXPECT_EQ(out, want);
    if (c.refusal) continue;
    auto cells = s.board();
    for (const Cell& cell : c.after) EXPECT_EQ(cells[sq(cell.square)], cell.piece) << cell.square;
  }
}

TEST(InterfaceMoveInput, EditSetsUpPiecesAndKeepsTheSideToMove) {
  Session s;
  // The "#" empties the board and "c" switches from white to black pieces. "Zz9", "Ki9" and the
  // bare "K" must place nothing.
  s.sendAll({"force", "edit", "#", "Ke1", "c", "Ke8", "Qd8", "Zz9", "Ki9", "K", "."});
  auto cells = s.board();
  // Squares count from 1, a1 to h8, so e1 is 5, d8 is 60 and e8 is 61; slot 0 of the array is
  // unused.
  for (int i = 1; i <= 64; ++i) {
    const char* want = i == sq("e1") ? "WK" : i == sq("e8") ? "BK" : i == sq("d8") ? "BQ" : "  ";
    EXPECT_EQ(cells[i], want) << i;
  }
  s.send("legal");
  Lines moves = s.sync();
  ASSERT_FALSE(moves.empty());
  // The king on e1 is white's only piece, so each white move starts there.
  for (const std::string& m : moves) EXPECT_EQ(m.substr(0, 2), "e1") << "white must still be to move";

  s.sendAll({"new", "force", "bd"});
  Lines before = s.sync();
  s.sendAll({"edit", ".", "bd"});
  EXPECT_EQ(s.sync(), before) << "an empty edit changes nothing";

  // Without "#" the other pieces stay. The double "c" returns to white, making the e4 pawn white;
  // the third makes the d5 knight black.
  s.sendAll({"edit", "xe2", "c", "c", "Pe4", "c", "xd7", "Nd5", "."});
  cells = s.board();
  EXPECT_EQ(cells[sq("e2")], "  ");
  EXPECT_EQ(cells[sq("e4")], "WP");
  EXPECT_EQ(cells[sq("d7")], "  ");
  EXPECT_EQ(cells[sq("d5")], "BN");
}

TEST(InterfaceMoveInput, EscapesListing) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  std::string check = dir.write("check.fen", "7k/8/8/8/8/8/8/r3K3 w - - 0 1\n");
  std::string blackToMove = dir.write("black.fen", "7k/8/8/8/8/8/8/r3K3 b - - 0 1\n");
  Session s;
  s.sendAll({"force", "load " + blackToMove, "escapes"});
  // White's king is attacked but black is to move, so nothing is listed.
  EXPECT_EQ(s.sync(), Lines{"Position loaded"});
  s.sendAll({"load " + check, "escapes"});
  // The last row is rank 1: its set files b, c and d lie between the rook on a1 and the king on
  // e1. The king moves follow in exact order; f1 is absent because the rook's line runs on through
  // e1.
  Lines want = {"Position loaded", "00000000", "00000000", "00000000", "00000000", "00000000",
                "00000000", "00000000", "01110000", "e1f2", "e1e2", "e1d2"};
  EXPECT_EQ(s.sync(), want);
}

}  // namespace
