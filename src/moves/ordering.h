// The ordering score a generated move is pushed with: the search's history,
// killer, hash-move and reduced-depth-move tables for one ply, plus the
// capture term. A generator reads the tables once per list, not per move.
#ifndef QUORVATH_ORDERING_H
#define QUORVATH_ORDERING_H

#include <cstdint>

#include "bitboard.h"

class MoveScorer {
 public:
  MoveScorer(int ply, const BitBoard* board);

  [[gnu::always_inline]] int32_t score(int from, int to, int piece) const {
    int32_t s = 0;
    if (history_) {
      s = history_[from][to];
      if (killer1From_ == from && killer1To_ == to) s += 1500;
      if (killer2From_ == from && killer2To_ == to) s += 1500;
      if (killer3From_ == from && killer3To_ == to) s += 1500;
      if (hashFrom_ == from && hashTo_ == to) s += 100000;
      if (iidFrom_ == from && iidTo_ == to) s += 1300;
    }
    const Bitboard bit = squareBit[static_cast<uint8_t>(to)];
    if ((board_->whitePieces | board_->blackPieces) & bit)
      s += 10 * absolute(victimValue(bit)) - absolute(board_->pieceValue[piece]);
    return s;
  }

 private:
  static int absolute(int v) { return v < 0 ? -v : v; }

  // Value of whatever stands on the square, looked up in the same order as
  // the board's own square query so that an inconsistent board scores alike.
  int victimValue(Bitboard bit) const {
    const BitBoard* b = board_;
    if (b->whitePieces & bit) {
      if (b->whiteKnights & bit) return b->pieceValue[WKNIGHT];
      if (b->whiteKing & bit) return b->pieceValue[WKING];
      if (b->whitePawns & bit) return b->pieceValue[WPAWN];
      if (b->whiteRooks & bit) return b->pieceValue[WROOK];
      if (b->whiteBishops & bit) return b->pieceValue[WBISHOP];
      if (b->whiteQueens & bit) return b->pieceValue[WQUEEN];
      return 0;
    }
    if (b->blackKnights & bit) return b->pieceValue[BKNIGHT];
    if (b->blackKing & bit) return b->pieceValue[BKING];
    if (b->blackPawns & bit) return b->pieceValue[BPAWN];
    if (b->blackRooks & bit) return b->pieceValue[BROOK];
    if (b->blackBishops & bit) return b->pieceValue[BBISHOP];
    if (b->blackQueens & bit) return b->pieceValue[BQUEEN];
    return 0;
  }

  const BitBoard* board_;
  // Null when the tables are left out: before a Search exists, and on a
  // thread that lists moves while a search may be writing them.
  const int32_t (*history_)[120];
  int killer1From_ = 0, killer1To_ = 0, killer2From_ = 0, killer2To_ = 0, killer3From_ = 0, killer3To_ = 0;
  int hashFrom_ = 0, hashTo_ = 0, iidFrom_ = 0, iidTo_ = 0;
};

#endif
