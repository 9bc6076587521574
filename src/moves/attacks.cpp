// Attack detection. Knights, kings and pawns are looked up from the target
// square (the relations are symmetric); sliders by the first piece on each
// line, and only on lines that hold a slider of the right kind at all.
#include "attackinfo.h"
#include "rays.h"
#include "rules.h"
#include "sides.h"

namespace {
// Pawns of the attacking colour that could capture onto the square.
Bitboard pawnAttackers(int attackerColour, Bitboard target) {
  if (attackerColour == BLACK) return ((target << 7) & ~kFileH) | ((target << 9) & ~kFileA);
  return ((target >> 9) & ~kFileH) | ((target >> 7) & ~kFileA);
}

Bitboard rookLines(int square) {
  return kRays.ray[EAST][square] | kRays.ray[WEST][square] | kRays.ray[NORTH][square] |
         kRays.ray[SOUTH][square];
}

Bitboard bishopLines(int square) {
  return kRays.ray[NORTH_EAST][square] | kRays.ray[SOUTH_WEST][square] |
         kRays.ray[NORTH_WEST][square] | kRays.ray[SOUTH_EAST][square];
}

// The sliders among `sliders` that see the square along directions first..last.
Bitboard sliderAttackers(int square, Bitboard sliders, Bitboard occupied, int first, int last) {
  Bitboard found = 0;
  for (int d = first; d <= last; ++d) {
    int s = firstBlocker(d, square, occupied);
    if (s) found |= sliders & bitOf(s);
  }
  return found;
}

template <int Attacker>
bool attackedByArmy(const BitBoard* board, int square, Bitboard occupied) {
  using A = Army<Attacker>;
  if (board->knightAttacks[square] & A::knights(board)) return true;
  if (board->kingAttacks[square] & A::king(board)) return true;
  if (pawnAttackers(Attacker, bitOf(square)) & A::pawns(board)) return true;
  Bitboard straight = A::rooks(board) | A::queens(board);
  if ((straight & rookLines(square)) && sliderAttackers(square, straight, occupied, EAST, SOUTH))
    return true;
  Bitboard diagonal = A::bishops(board) | A::queens(board);
  return (diagonal & bishopLines(square)) &&
         sliderAttackers(square, diagonal, occupied, NORTH_EAST, SOUTH_EAST);
}
}  // namespace

bool attacked(BitBoard* board, char side, char square) {
  // Square 0 is "no king": nothing attacks it.
  if (!onBoard(square)) return false;
  return attackedThrough(board, side, square, board->whitePieces | board->blackPieces);
}

bool attackedThrough(const BitBoard* board, int side, int square, Bitboard occupied) {
  return side == 0 ? attackedByArmy<WHITE>(board, square, occupied)
                   : attackedByArmy<BLACK>(board, square, occupied);
}

Bitboard attackedBy(BitBoard* board, char, char target) {
  int square = target;
  if (!onBoard(square)) return 0;
  using A = Army<BLACK>;
  Bitboard occupied = board->whitePieces | board->blackPieces;
  Bitboard found = (board->knightAttacks[square] & A::knights(board)) |
                   (board->kingAttacks[square] & A::king(board)) |
                   (pawnAttackers(BLACK, bitOf(square)) & A::pawns(board));
  found |= sliderAttackers(square, A::rooks(board) | A::queens(board), occupied, EAST, SOUTH);
  found |= sliderAttackers(square, A::bishops(board) | A::queens(board), occupied, NORTH_EAST,
                           SOUTH_EAST);
  return found;
}
