// Whether a move made on the board left the mover's own king attacked.
#ifndef QUORVATH_LEGALITY_H
#define QUORVATH_LEGALITY_H

#include <cassert>
#include <cstdint>

#include "board/bitboard.h"
#include "moves/attackinfo.h"
#include "board/move.h"
#include "moves/rays.h"
#include "moves/rules.h"

// The direction from one square to another on a shared line, -1 for none.
struct LineDirections {
  int8_t from[65][65];
  constexpr LineDirections() : from() {
    for (int a = 0; a <= 64; ++a)
      for (int b = 0; b <= 64; ++b) from[a][b] = -1;
    for (int a = 1; a <= 64; ++a)
      for (int d = EAST; d <= SOUTH_EAST; ++d)
        for (int b = 1; b <= 64; ++b)
          if ((kRays.ray[d][a] >> (b - 1)) & 1) from[a][b] = static_cast<int8_t>(d);
  }
};
inline constexpr LineDirections kLineDirections{};

// Whether the move just made left the mover's king attacked. For a side that
// was not in check, a move other than a king move or an en-passant capture
// can only open the line from the king through the square it left, so only
// that line needs looking at.
inline bool leftKingAttacked(BitBoard* board, uint8_t mover, const Move* move, bool wasInCheck) {
  if (wasInCheck || move->enPassantVictim != 0 || move->piece == (mover == WHITE ? WKING : BKING))
    return kingAttacked(board, mover);
  const int king = mover == WHITE ? board->whiteKingSquare : board->blackKingSquare;
  const int d = kLineDirections.from[static_cast<uint8_t>(king)][static_cast<uint8_t>(move->from)];
  bool exposed = false;
  if (d >= 0) {
    const int first = firstBlocker(d, king, board->whitePieces | board->blackPieces);
    const Bitboard sliders = mover == WHITE ? (d <= SOUTH ? board->blackRooks : board->blackBishops) | board->blackQueens
                                            : (d <= SOUTH ? board->whiteRooks : board->whiteBishops) | board->whiteQueens;
    exposed = first != 0 && (sliders & bitOf(first));
  }
#ifdef QUORVATH_CHECK_BOARD
  assert(exposed == kingAttacked(board, mover));
#endif
  return exposed;
}

// What the legality tests of one node's moves share, worked out once with
// the check test: the squares a move must leave to need a test at all. Out
// of check, a move can only expose the king from a ray that holds an enemy
// slider of its kind; a king move is always tested, and in check every move.
class KingWatch {
 public:
  // Inline into both node kinds: as a call it costs a tenth of its work again.
  [[gnu::always_inline]] KingWatch(const BitBoard* board, uint8_t mover) {
    const int king = mover == WHITE ? board->whiteKingSquare : board->blackKingSquare;
    Bitboard doubtful;
    inCheck_ = attackedWatchingLines(board, mover, king, doubtful);
    if (inCheck_)
      doubtful = ~Bitboard(0);
    else if (onBoard(king))
      doubtful |= bitOf(king);
#ifdef QUORVATH_CHECK_BOARD
    plainDoubtful_ = doubtful;
#endif
    doubtful_ = doubtful << 1 | doubtful >> 63;
  }
  bool inCheck() const { return inCheck_; }

  // Whether a move of this node needs its legality tested at all. Square s
  // is bit s % 64 of doubtful_, so that the test is one bit test of the
  // square, which reads its index modulo 64.
  bool needsTest(const Move* move) const {
    const bool doubtful = (doubtful_ >> (static_cast<unsigned>(move->from) & 63)) & 1;
#ifdef QUORVATH_CHECK_BOARD
    assert(doubtful == ((plainDoubtful_ & bitOf(move->from)) != 0));
#endif
    return doubtful || move->enPassantVictim != 0;
  }

  // As leftKingAttacked, for a move of this node just made, whose
  // needsTest is `tested`.
  bool leftKingAttacked(BitBoard* board, uint8_t mover, const Move* move, bool tested) const {
    assert(tested == needsTest(move));
    if (!tested) {
#ifdef QUORVATH_CHECK_BOARD
      assert(!kingAttacked(board, mover));  // no ray to the king was opened
#endif
      return false;
    }
    return ::leftKingAttacked(board, mover, move, inCheck_);
  }

 private:
  bool inCheck_;
  Bitboard doubtful_;
#ifdef QUORVATH_CHECK_BOARD
  Bitboard plainDoubtful_;  // the same squares as bitOf would place them
#endif
};

#endif
