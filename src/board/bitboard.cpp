// The constant square tables and the per-board precomputed tables.
#include "board/bitboard.h"

#include <algorithm>
#include <cstdlib>

// Builds the lookup data the board code works from. Three constant tables turn a square 1..64 into
// its bit, rank and file, each with a 0 entry for "no square". The constructor derives each
// board's own masks, distances, step attacks and isolated-file counts from them, then finishes
// with initBoard. A new board therefore holds the initial position, but both its keys stay 0 until
// HashCode is called.
#define QV_BIT_RANK(r)                                                                        \
  1ULL << (8 * (r)), 1ULL << (8 * (r) + 1), 1ULL << (8 * (r) + 2), 1ULL << (8 * (r) + 3),    \
      1ULL << (8 * (r) + 4), 1ULL << (8 * (r) + 5), 1ULL << (8 * (r) + 6), 1ULL << (8 * (r) + 7)

const Bitboard squareBit[65] = {0,             QV_BIT_RANK(0), QV_BIT_RANK(1), QV_BIT_RANK(2),
                                QV_BIT_RANK(3), QV_BIT_RANK(4), QV_BIT_RANK(5), QV_BIT_RANK(6),
                                QV_BIT_RANK(7)};
#undef QV_BIT_RANK

const int rankOf[65] = {0,
                        1, 1, 1, 1, 1, 1, 1, 1,
                        2, 2, 2, 2, 2, 2, 2, 2,
                        3, 3, 3, 3, 3, 3, 3, 3,
                        4, 4, 4, 4, 4, 4, 4, 4,
                        5, 5, 5, 5, 5, 5, 5, 5,
                        6, 6, 6, 6, 6, 6, 6, 6,
                        7, 7, 7, 7, 7, 7, 7, 7,
                        8, 8, 8, 8, 8, 8, 8, 8};

const int fileOf[65] = {0,
                        1, 2, 3, 4, 5, 6, 7, 8,
                        1, 2, 3, 4, 5, 6, 7, 8,
                        1, 2, 3, 4, 5, 6, 7, 8,
                        1, 2, 3, 4, 5, 6, 7, 8,
                        1, 2, 3, 4, 5, 6, 7, 8,
                        1, 2, 3, 4, 5, 6, 7, 8,
                        1, 2, 3, 4, 5, 6, 7, 8,
                        1, 2, 3, 4, 5, 6, 7, 8};

namespace {

constexpr std::array<Bitboard, 9> makeRankMasks() {
  // Value-initialised, so entry 0 is an empty mask and ranks index directly as 1..8.
  std::array<Bitboard, 9> t{};
  for (int i = 1; i <= 8; ++i) t[i] = 0xFFULL << (8 * (i - 1));
  return t;
}

// The on-board squares reached from s by the given (file, rank) steps.
Bitboard stepTargets(int s, const int (*steps)[2], int count) {
  Bitboard targets = 0;
  for (int i = 0; i < count; ++i) {
    const int file = fileOf[s] + steps[i][0];
    const int rank = rankOf[s] + steps[i][1];
    // File and rank are tested apart because squareAt would wrap: from h1 the step {1, 2} gives
    // file 9, rank 3, which it would turn into 25, a4.
    if (onBoard(file, rank)) BitBoard::setBit(targets, squareAt(file, rank));
  }
  return targets;
}

const int kKnightSteps[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
const int kKingSteps[8][2] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};

// Files (bits 0..7 of the mask) holding a pawn with no pawn on either neighbour.
int countIsolated(int fileBits) {
  int isolated = 0;
  for (int f = 0; f < 8; ++f) {
    if (!(fileBits & (1 << f))) continue;
    // The edge tests come first so that the shift count never goes negative and the edge files
    // count as having no neighbour. Mask 0b1011 has files 0, 1 and 3 occupied, and only file 3
    // counts.
    const bool left = f > 0 && (fileBits & (1 << (f - 1)));
    const bool right = f < 7 && (fileBits & (1 << (f + 1)));
    if (!left && !right) ++isolated;
  }
  return isolated;
}

}  // namespace

// constexpr: filled before main runs.
constexpr std::array<Bitboard, 9> BitBoard::rankMask = makeRankMasks();

// The keys and plyCount are set here because initBoard leaves them alone.
BitBoard::BitBoard() : hashKey(0), pawnHashKey(0), plyCount(0) {
  for (int p = 0; p < 14; ++p) pieceValue[p] = kPieceValues[p];
  copyCodeTables();

  fileMask[0] = 0;
  for (int i = 1; i <= 8; ++i) fileMask[i] = 0x0101010101010101ULL << (i - 1);

  // Entry 0 is all ones, so masking with "no square" clears nothing.
  for (int s = 0; s <= 64; ++s) clearMask[s] = ~squareBit[s];

  // Distance in king steps, the larger of the file and rank gaps: a1 to h3 is max(7, 2) = 7.
  for (int a = 0; a <= 64; ++a)
    for (int b = 0; b <= 64; ++b)
      distance[a][b] = (a == 0 || b == 0)
                           ? 0
                           : (int8_t)std::max(std::abs(fileOf[a] - fileOf[b]), std::abs(rankOf[a] - rankOf[b]));

  diagonalMask[0] = antiDiagonalMask[0] = knightAttacks[0] = kingAttacks[0] = 0;
  for (int s = 1; s <= 64; ++s) {
    diagonalMask[s] = antiDiagonalMask[s] = 0;
    for (int t = 1; t <= 64; ++t) {
      // File minus rank is constant along a line parallel to a1-h8 (c1 and d2 both give 2), file
      // plus rank along the other direction. Both masks include s itself.
      if (fileOf[t] - rankOf[t] == fileOf[s] - rankOf[s]) setBit(diagonalMask[s], t);
      if (fileOf[t] + rankOf[t] == fileOf[s] + rankOf[s]) setBit(antiDiagonalMask[s], t);
    }
  }

  for (int s = 1; s <= 64; ++s) knightAttacks[s] = stepTargets(s, kKnightSteps, 8);
  for (int s = 1; s <= 64; ++s) kingAttacks[s] = stepTargets(s, kKingSteps, 8);

  // Indexed by a byte in which bit 0 stands for file 1 and bit 7 for file 8.
  for (int m = 0; m < 256; ++m) isolatedFiles[m] = countIsolated(m);

  initBoard();
}
