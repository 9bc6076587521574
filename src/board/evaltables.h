// Square tables of the evaluation. Each is written the way a player reads a
// diagram (rank 8 on top, files a to h) and turned into a square-indexed table
// (index 1 = a1, index 0 = "no square" and holds 0) at compile time.
#ifndef QUORVATH_EVALTABLES_H
#define QUORVATH_EVALTABLES_H

#include <array>
#include <cstdint>

// Supplies the positional value of a man on a square as compile-time data. The arrays in namespace
// diagram are the raw input in reading order, and fromDiagram reorders them into the 65-entry
// tables of the same names outside it. Only the outer tables may be indexed by a square number,
// because a diagram array has a8 at 0 and h1 at 63. Queens, rooks, bishops and knights have one
// table for both colours, pawns and middlegame kings one per colour, and endgames have further
// tables for kings and pawns.
template <typename T>
using SquareTable = std::array<T, 65>;

// The element type is deduced from the diagram, so the SquareTable that receives the result must
// be declared with the same type. The parameter accepts arrays of exactly 64 entries.
template <typename T>
constexpr SquareTable<T> fromDiagram(const T (&rows)[64]) {
  // The braces zero the table, which is where the 0 at index 0 comes from, as the loops write 1 to
  // 64 only. Row 0 is rank 8, so the rank is flipped: row 4, file 4 reads rows[36] and writes (7 -
  // 4) * 8 + 4 + 1 = 29, which is e4.
  SquareTable<T> table{};
  for (int row = 0; row < 8; ++row)
    for (int file = 0; file < 8; ++file) table[(7 - row) * 8 + file + 1] = rows[row * 8 + file];
  return table;
}

namespace diagram {
// Lone king against rook or queen: pushes the lone king toward edges and corners.
constexpr int8_t kingEdgeTable[64] = {
     18,  15,  11,  10,  10,  11,  15,  18,  // 8
     15,  11,   7,   5,   5,   7,  11,  15,  // 7
     11,   7,   3,   2,   2,   3,   7,  11,  // 6
     10,   5,   2,   0,   0,   2,   5,  10,  // 5
     10,   5,   2,   0,   0,   2,   5,  10,  // 4
     11,   7,   3,   2,   2,   3,   7,  11,  // 3
     15,  11,   7,   5,   5,   7,  11,  15,  // 2
     18,  15,  11,  10,  10,  11,  15,  18,  // 1
};
// Middlegame kings: safe behind the castled pawns, exposed in the centre.
constexpr int8_t whiteKingTable[64] = {
     -8,  -8,  -8,  -8,  -8,  -8,  -8,  -8,  // 8
     -8,  -8,  -8,  -8,  -8,  -8,  -8,  -8,  // 7
     -8,  -8,  -8,  -8,  -8,  -8,  -8,  -8,  // 6
     -8,  -8,  -8, -20, -20,  -8,  -8,  -8,  // 5
     -8,  -8,  -8, -10, -10,  -8,  -8,  -8,  // 4
     -4,  -4,  -7,  -8,  -8,  -7,  -4,  -4,  // 3
     -2,  -2,  -2,  -5,  -5,  -2,  -2,  -2,  // 2
     16,  14,  10, -10, -10,   5,  20,  16,  // 1
};
constexpr int8_t blackKingTable[64] = {
     16,  20,   5, -10, -10,  10,  14,  16,  // 8
     -2,  -2,  -2,  -5,  -5,  -2,  -2,  -2,  // 7
     -4,  -4,  -7,  -8,  -8,  -7,  -4,  -4,  // 6
     -8,  -8,  -8, -10, -10,  -8,  -8,  -8,  // 5
     -8,  -8,  -8, -20, -20,  -8,  -8,  -8,  // 4
     -8,  -8,  -8,  -8,  -8,  -8,  -8,  -8,  // 3
     -8,  -8,  -8,  -8,  -8,  -8,  -8,  -8,  // 2
     -8,  -8,  -8,  -8,  -8,  -8,  -8,  -8,  // 1
};
// Endgame kings belong in the centre.
constexpr int8_t kingEndgameTable[64] = {
     -2,  -2,  -2,  -2,  -2,  -2,  -2,  -2,  // 8
     -2,  -1,  -1,  -1,  -1,  -1,  -1,  -2,  // 7
     -2,  -1,   5,   5,   5,   5,  -1,  -2,  // 6
     -2,  -1,   5,  10,  10,   5,  -1,  -2,  // 5
     -2,  -1,   5,  10,  10,   5,  -1,  -2,  // 4
     -2,  -1,   5,   5,   5,   5,  -1,  -2,  // 3
     -2,  -1,  -1,  -1,  -1,  -1,  -1,  -2,  // 2
     -2,  -2,  -2,  -2,  -2,  -2,  -2,  -2,  // 1
};
// Rooks: the centre files.
constexpr int8_t rookTable[64] = {
     -1,  -1,   4,   7,   7,   4,  -1,  -1,  // 8
     -1,  -1,   4,   7,   7,   4,  -1,  -1,  // 7
     -1,  -1,   4,   7,   7,   4,  -1,  -1,  // 6
     -1,  -1,   4,   7,   7,   4,  -1,  -1,  // 5
     -1,  -1,   4,   7,   7,   4,  -1,  -1,  // 4
     -1,  -1,   4,   7,   7,   4,  -1,  -1,  // 3
     -1,  -1,   4,   7,   7,   4,  -1,  -1,  // 2
     -1,  -1,   4,   7,   7,   4,  -1,  -1,  // 1
};
// Ranks 1 and 8 hold the same values, as do 2 and 7, 3 and 6, 4 and 5, so one table suits both
// colours. The queen loses 2 on either back rank and gains at most 5 near the centre, a small
// range beside her material value of 900.
constexpr int8_t queenTable[64] = {
     -2,  -2,  -2,  -2,  -2,  -2,  -2,  -2,  // 8
      3,   3,   3,   3,   3,   3,   3,   3,  // 7
      1,   3,   3,   5,   5,   3,   3,   1,  // 6
      1,   3,   5,   5,   5,   5,   3,   1,  // 5
      1,   3,   5,   5,   5,   5,   3,   1,  // 4
      1,   3,   3,   5,   5,   3,   3,   1,  // 3
      3,   3,   3,   3,   3,   3,   3,   3,  // 2
     -2,  -2,  -2,  -2,  -2,  -2,  -2,  -2,  // 1
};
// Both back ranks cost 8, so development pays at once: f1 to c4 goes from -8 to 5, a gain of 13.
// The table reads the same from either side of the board; an edit to one rank needs the same edit
// to its mirror rank to keep that.
constexpr int8_t bishopTable[64] = {
     -8,  -8,  -8,  -8,  -8,  -8,  -8,  -8,  // 8
     -4,  -2,  -2,  -2,  -2,  -2,  -2,  -4,  // 7
     -4,  -2,   5,   5,   5,   5,  -2,  -4,  // 6
     -4,  -2,   5,  10,  10,   5,  -2,  -4,  // 5
     -4,  -2,   5,  10,  10,   5,  -2,  -4,  // 4
     -4,  -2,   5,   5,   5,   5,  -2,  -4,  // 3
     -4,  -2,  -2,  -2,  -2,  -2,  -2,  -4,  // 2
     -8,  -8,  -8,  -8,  -8,  -8,  -8,  -8,  // 1
};
// Rewards knights that head for the centre over those on the rim: from b1 (-8), c3 is worth 5 and
// a3 is worth -3, gains of 13 and 5. Like the bishop table it is the same from both sides.
constexpr int8_t knightTable[64] = {
    -10,  -8,  -8,  -8,  -8,  -8,  -8, -10,  // 8
     -4,  -3,  -2,  -2,  -2,  -2,  -3,  -4,  // 7
     -3,  -2,   5,   5,   5,   5,  -2,  -3,  // 6
     -3,  -2,   5,  10,  10,   5,  -2,  -3,  // 5
     -3,  -2,   5,  10,  10,   5,  -2,  -3,  // 4
     -3,  -2,   5,   5,   5,   5,  -2,  -3,  // 3
     -4,  -3,  -2,  -2,  -2,  -2,  -3,  -4,  // 2
    -10,  -8,  -8,  -8,  -8,  -8,  -8, -10,  // 1
};
// Middlegame pawns; black is not an exact mirror of white (d7/e7).
constexpr int8_t whitePawnTable[64] = {
      0,   0,   0,   0,   0,   0,   0,   0,  // 8
     50,  50,  50,  50,  50,  50,  50,  50,  // 7
     30,  30,  30,  30,  30,  30,  30,  30,  // 6
      1,   1,   5,   8,   8,   5,   1,   1,  // 5
      0,   0,   8,  20,  20,   8,   0,   0,  // 4
      0,   0,   3,  10,  10,   3,   0,   0,  // 3
      2,   2,   2, -10, -10,   2,   2,   2,  // 2
      0,   0,   0,   0,   0,   0,   0,   0,  // 1
};
// Advancing d7-d5 goes from -12 to 20, a gain of 32, where d2-d4 gains 30. Because of this the
// pawn tables do not cancel out in the initial position: White's pawns add up to -8 and Black's to
// -12. Deriving one table from the other would change scores.
constexpr int8_t blackPawnTable[64] = {
      0,   0,   0,   0,   0,   0,   0,   0,  // 8
      2,   2,   2, -12, -12,   2,   2,   2,  // 7
      0,   0,   3,  10,  10,   3,   0,   0,  // 6
      0,   0,   8,  20,  20,   8,   0,   0,  // 5
      1,   1,   5,   8,   8,   5,   1,   1,  // 4
     30,  30,  30,  30,  30,  30,  30,  30,  // 3
     50,  50,  50,  50,  50,  50,  50,  50,  // 2
      0,   0,   0,   0,   0,   0,   0,   0,  // 1
};
// Endgame pawns: the further advanced, the better.
constexpr int32_t whitePawnEndgameTable[64] = {
      0,   0,   0,   0,   0,   0,   0,   0,  // 8
     60,  60,  60,  60,  60,  60,  60,  60,  // 7
     35,  35,  35,  35,  35,  35,  35,  35,  // 6
     20,  20,  20,  20,  20,  20,  20,  20,  // 5
     10,  10,  10,  10,  10,  10,  10,  10,  // 4
      0,   0,   0,   0,   0,   0,   0,   0,  // 3
      0,   0,   0,   0,   0,   0,   0,   0,  // 2
      0,   0,   0,   0,   0,   0,   0,   0,  // 1
};
// An exact mirror of the white table, unlike the middlegame pair, so a change to one has to be
// repeated in the other. The steps grow towards promotion: from rank 5 to rank 2 the values run
// 10, 20, 35, 60. The file plays no part.
constexpr int32_t blackPawnEndgameTable[64] = {
      0,   0,   0,   0,   0,   0,   0,   0,  // 8
      0,   0,   0,   0,   0,   0,   0,   0,  // 7
      0,   0,   0,   0,   0,   0,   0,   0,  // 6
     10,  10,  10,  10,  10,  10,  10,  10,  // 5
     20,  20,  20,  20,  20,  20,  20,  20,  // 4
     35,  35,  35,  35,  35,  35,  35,  35,  // 3
     60,  60,  60,  60,  60,  60,  60,  60,  // 2
      0,   0,   0,   0,   0,   0,   0,   0,  // 1
};
}  // namespace diagram

// A lone king on d4 scores 0 and on a1 scores 18, so higher values mean a king that is easier to
// drive to mate.
inline constexpr SquareTable<int8_t> kingEdgeTable = fromDiagram(diagram::kingEdgeTable);
// Castling short takes the white king from e1 (-10) to g1 (20), a gain of 30.
inline constexpr SquareTable<int8_t> whiteKingTable = fromDiagram(diagram::whiteKingTable);
inline constexpr SquareTable<int8_t> blackKingTable = fromDiagram(diagram::blackKingTable);
// The centre squares score 10 and the rim -2, so walking from e1 to e4 gains 12, while the
// middlegame table keeps the king at home.
inline constexpr SquareTable<int8_t> kingEndgameTable = fromDiagram(diagram::kingEndgameTable);
// The value depends on the file alone: a1 to d1 gains 8, and moving up or down a file changes
// nothing.
inline constexpr SquareTable<int8_t> rookTable = fromDiagram(diagram::rookTable);
inline constexpr SquareTable<int8_t> queenTable = fromDiagram(diagram::queenTable);
inline constexpr SquareTable<int8_t> bishopTable = fromDiagram(diagram::bishopTable);
inline constexpr SquareTable<int8_t> knightTable = fromDiagram(diagram::knightTable);
inline constexpr SquareTable<int8_t> whitePawnTable = fromDiagram(diagram::whitePawnTable);
inline constexpr SquareTable<int8_t> blackPawnTable = fromDiagram(diagram::blackPawnTable);
// The endgame pawn tables hold 32-bit entries, unlike the int8_t tables above, whose values have
// to stay within -128 to 127.
inline constexpr SquareTable<int32_t> whitePawnEndgameTable =
    fromDiagram(diagram::whitePawnEndgameTable);
inline constexpr SquareTable<int32_t> blackPawnEndgameTable =
    fromDiagram(diagram::blackPawnEndgameTable);

#endif
