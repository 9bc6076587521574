// Attack detection. Knights, kings and pawns are looked up from the target
// square (the relations are symmetric); sliders by the first piece on each
// line, and only on lines that hold a slider of the right kind at all.
#include <cassert>

#include "moves/attackinfo.h"
#include "moves/rays.h"
#include "moves/rules.h"
#include "moves/sides.h"
#include "moves/slidertable.h"

namespace {
// The sliders among `sliders` that see the square along directions first..last.
Bitboard sliderAttackers(int square, Bitboard sliders, Bitboard occupied, int first, int last) {
  Bitboard found = 0;
  for (int d = first; d <= last; ++d) {
    int s = firstBlocker(d, square, occupied);
    if (s) found |= sliders & bitOf(s);
  }
  return found;
}

#if !defined(QUORVATH_SLIDER_TABLE)
// True when the first piece along d is one of the sliders; lines without
// any such slider are not followed at all.
bool seenAlong(int d, int square, Bitboard sliders, Bitboard occupied) {
  if (!(kRays.ray[d][square] & sliders)) return false;
  int s = firstBlocker(d, square, occupied);
  return s && (sliders & bitOf(s));
}
#endif

template <int Attacker>
bool attackedByArmy(const BitBoard* board, int square, Bitboard occupied) {
  using A = Army<Attacker>;
  if (board->knightAttacks[square] & A::knights(board)) return true;
  if (board->kingAttacks[square] & A::king(board)) return true;
  if (attackdetail::kPawnAttackers.squares[Attacker][square] & A::pawns(board)) return true;
  Bitboard straight = A::rooks(board) | A::queens(board);
  Bitboard diagonal = A::bishops(board) | A::queens(board);
#if defined(QUORVATH_SLIDER_TABLE)
  // A slider's reach from the square is one look-up, made only when a slider
  // of the kind stands on one of its lines.
  const bool seen = ((kLines.lines[0][square] & straight) && (kSliderTable.reach(0, square, occupied) & straight)) ||
                    ((kLines.lines[1][square] & diagonal) && (kSliderTable.reach(1, square, occupied) & diagonal));
#ifdef QUORVATH_CHECK_BOARD
  assert(seen == (sliderAttackers(square, straight, occupied, EAST, SOUTH) != 0 ||
                  sliderAttackers(square, diagonal, occupied, NORTH_EAST, SOUTH_EAST) != 0));
#endif
  return seen;
#else
  // Lines of a kind are followed only when a slider of that kind stands on one.
  if (kLines.lines[0][square] & straight)
    for (int d = EAST; d <= SOUTH; ++d)
      if (seenAlong(d, square, straight, occupied)) return true;
  if (kLines.lines[1][square] & diagonal)
    for (int d = NORTH_EAST; d <= SOUTH_EAST; ++d)
      if (seenAlong(d, square, diagonal, occupied)) return true;
  return false;
#endif
}
}  // namespace

#ifdef QUORVATH_CHECK_BOARD
Bitboard attackdetail::raysWithSliders(const BitBoard* board, int side, int square) {
  const Bitboard straight = side == BLACK ? board->whiteRooks | board->whiteQueens : board->blackRooks | board->blackQueens;
  const Bitboard diagonal =
      side == BLACK ? board->whiteBishops | board->whiteQueens : board->blackBishops | board->blackQueens;
  Bitboard rays = 0;
  for (int d = EAST; d <= SOUTH_EAST; ++d)
    if (kRays.ray[d][square] & (d <= SOUTH ? straight : diagonal)) rays |= kRays.ray[d][square];
  return rays;
}
#endif

bool attacked(BitBoard* board, char side, char square) {
  // Square 0 is "no king": nothing attacks it.
  if (!onBoard(square)) return false;
  return attackedThrough(board, side, square, board->whitePieces | board->blackPieces);
}

bool attackedThrough(const BitBoard* board, int side, int square, Bitboard occupied) {
  return side == BLACK ? attackedByArmy<WHITE>(board, square, occupied)
                   : attackedByArmy<BLACK>(board, square, occupied);
}

Bitboard attackedBy(BitBoard* board, char, char target) {
  int square = target;
  if (!onBoard(square)) return 0;
  using A = Army<BLACK>;
  Bitboard occupied = board->whitePieces | board->blackPieces;
  Bitboard found = (board->knightAttacks[square] & A::knights(board)) |
                   (board->kingAttacks[square] & A::king(board)) |
                   (attackdetail::pawnAttackers(BLACK, bitOf(square)) & A::pawns(board));
  found |= sliderAttackers(square, A::rooks(board) | A::queens(board), occupied, EAST, SOUTH);
  found |= sliderAttackers(square, A::bishops(board) | A::queens(board), occupied, NORTH_EAST,
                           SOUTH_EAST);
  return found;
}
