// Attack test on a board seen with another occupancy, for legality checks
// that would otherwise have to play the move.
#ifndef QUORVATH_ATTACKINFO_H
#define QUORVATH_ATTACKINFO_H

#include <cassert>

#include "board/bitboard.h"
#include "moves/rays.h"
#include "moves/sides.h"

// As attacked(board, side, square), with `occupied` standing in for both
// colours' pieces when lines are followed. The square must be on the board.
bool attackedThrough(const BitBoard* board, int side, int square, Bitboard occupied);

namespace attackdetail {
// Pawns of the attacking colour that could capture onto the square.
constexpr Bitboard pawnAttackers(int attackerColour, Bitboard target) {
  if (attackerColour == BLACK) return ((target << 7) & ~kFileH) | ((target << 9) & ~kFileA);
  return ((target >> 9) & ~kFileH) | ((target >> 7) & ~kFileA);
}

// The same by colour and square, looked up by the attack test that runs for
// nearly every node.
struct PawnAttackerTable {
  Bitboard squares[2][65];
  constexpr PawnAttackerTable() : squares() {
    for (int s = 1; s <= 64; ++s)
      for (int c : {BLACK, WHITE}) squares[c][s] = pawnAttackers(c, bitOf(s));
  }
};
inline constexpr PawnAttackerTable kPawnAttackers{};

// The rays from the square along directions first..last that hold one of
// the sliders go into `watched`; true when the nearest man on one of them is
// one of the sliders. Each ray is looked at once.
inline bool watchRays(int square, Bitboard sliders, Bitboard occupied, int first, int last, Bitboard& watched) {
  for (int d = first; d <= last; ++d) {
    const Bitboard ray = kRays.ray[d][square];
    if (!(ray & sliders)) continue;
    watched |= ray;
    // The ray holds a slider, so it has a first man.
    if (sliders & bitOf(firstBlocker(d, square, occupied))) return true;
  }
  return false;
}

// The attack test gathering the rays that hold a slider of their kind into
// `watched` on the way (complete only when the square is not attacked). The
// short men's test is one branch.
template <int Attacker>
[[gnu::always_inline]] inline bool attackedWatching(const BitBoard* board, int square, Bitboard occupied,
                                                    Bitboard& watched) {
  using A = Army<Attacker>;
  if ((board->knightAttacks[square] & A::knights(board)) | (board->kingAttacks[square] & A::king(board)) |
      (kPawnAttackers.squares[Attacker][square] & A::pawns(board)))
    return true;
  const Bitboard straight = A::rooks(board) | A::queens(board);
  if ((kLines.lines[0][square] & straight) && watchRays(square, straight, occupied, EAST, SOUTH, watched))
    return true;
  const Bitboard diagonal = A::bishops(board) | A::queens(board);
  return (kLines.lines[1][square] & diagonal) &&
         watchRays(square, diagonal, occupied, NORTH_EAST, SOUTH_EAST, watched);
}

#ifdef QUORVATH_CHECK_BOARD
// The watched rays the plain way, ray by ray.
Bitboard raysWithSliders(const BitBoard* board, int side, int square);
#endif
}  // namespace attackdetail

// As attacked(board, side, square); when the square is not attacked,
// `watched` is left holding the rays from it that hold an enemy slider able
// to move along them (a man standing on one may be pinned), 0 otherwise.
// Inline: it runs once a search node.
[[gnu::always_inline]] inline bool attackedWatchingLines(const BitBoard* board, int side, int square,
                                                         Bitboard& watched) {
  watched = 0;
  if (!onBoard(square)) return false;
  const Bitboard occupied = board->whitePieces | board->blackPieces;
  // Gathered in a local, which the board's stores cannot alias.
  Bitboard rays = 0;
  const bool found = side == BLACK ? attackdetail::attackedWatching<WHITE>(board, square, occupied, rays)
                                   : attackdetail::attackedWatching<BLACK>(board, square, occupied, rays);
  watched = rays;
#ifdef QUORVATH_CHECK_BOARD
  assert(found == attackedThrough(board, side, square, occupied));
  assert(found || watched == attackdetail::raysWithSliders(board, side, square));
#endif
  return found;
}

#endif
