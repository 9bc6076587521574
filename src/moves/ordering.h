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
    const int victim = board_->mailbox[static_cast<uint8_t>(to)];
    if (victim != EMPTY) s += 10 * absolute(board_->pieceValue[victim]) - absolute(board_->pieceValue[piece]);
    return s;
  }

 private:
  static int absolute(int v) { return v < 0 ? -v : v; }

  const BitBoard* board_;
  // Null when the tables are left out: before a Search exists, and on the
  // input thread, which lists moves while a search may be writing them.
  const int32_t (*history_)[120];
  int killer1From_ = 0, killer1To_ = 0, killer2From_ = 0, killer2To_ = 0, killer3From_ = 0, killer3To_ = 0;
  int hashFrom_ = 0, hashTo_ = 0, iidFrom_ = 0, iidTo_ = 0;
};

#endif
