// Taking the next move to search from a node's generated records, best first.
#ifndef QUORVATH_MOVEPICK_H
#define QUORVATH_MOVEPICK_H

#include <cassert>
#include <climits>
#include <cstdint>
#include <cstring>

#include "board/move.h"
#include "moves/movelist.h"
#include "moves/rules.h"
#include "moves/scoredmoves.h"
#include "search/search.h"

// Takes a node's moves from its ScoredMoves best first. The records lie in
// push order: the pick is the highest score nearest the end (the move
// generated last wins ties), which then takes the last record's place while
// the end moves down by one. The first pick was found when the records were
// finished; the later ones compare the scores four at a time
// (ScoredMoves::lastBest), the slots past the end holding kTaken.
// Only the picked move becomes a Move, which the picker keeps until the next
// pick.
class ArrayPicker {
 public:
  explicit ArrayPicker(ScoredMoves& moves) : moves_(moves) {}

  // After the records have been generated (again).
  void start() {
    left_ = moves_.count;
    picked_ = false;
  }
  bool empty() const { return left_ == 0; }

  Move* next() {
    if (left_ == 0) return nullptr;
    const int best = picked_ ? bestSlot() : moves_.best;
    picked_ = true;
#ifdef QUORVATH_CHECK_BOARD
    assert(best == walkedSlot());  // the kept or compared pick is the one a walk finds
#endif
    const uint64_t head = moves_.moves[best];
    std::memcpy(static_cast<void*>(&move_), &head, sizeof head);
    const int last = --left_;
    moves_.moves[best] = moves_.moves[last];
    moves_.scores[best] = moves_.scores[last];
    moves_.scores[last] = ScoredMoves::kTaken;
    return &move_;
  }

 private:
  // The plain way: the last slot of the highest score.
  int walkedSlot() const { return moves_.walkedBest(left_); }
  int bestSlot() const { return moves_.lastBest(left_); }

  ScoredMoves& moves_;
  int left_ = 0;
  bool picked_ = false;
  Move move_;
};

// The moves of an alfabeta node, phase by phase: the captures, then the
// quiet moves. The quiet moves are generated only once the captures are
// used up, that is when none cut off, and so are scored with what the
// captures taught the history. Both phases use the node's ply's records and
// score from the search's own tables.
class PhasedPicker {
 public:
  PhasedPicker(BitBoard* board, const OrderingTables* tables, int ply, ScoredMoves& moves)
      : board_(board), tables_(tables), ply_(ply), picker_(moves) {
    genCapsInto(board, tables, ply, moves);
    picker_.start();
    moves_ = &moves;
  }

  // Whether the captures are used up and the quiet moves not yet generated.
  bool quietPhaseNext() const { return picker_.empty() && !quietPhase_; }

  // The next move to search, or null when both phases are used up.
  Move* next() {
    if (picker_.empty()) {
      if (quietPhase_) return nullptr;
      genNonCapsInto(board_, tables_, ply_, *moves_);
      picker_.start();
      quietPhase_ = true;
    }
    return picker_.next();
  }

 private:
  BitBoard* board_;
  const OrderingTables* tables_;
  int ply_;
  ScoredMoves* moves_;
  ArrayPicker picker_;
  bool quietPhase_ = false;
};

#endif
