// Taking the next move to search: the first node of the highest score
// trades places with the head, and the head is popped.
#ifndef QUORVATH_MOVEPICK_H
#define QUORVATH_MOVEPICK_H

#include <cassert>
#include <climits>
#include <cstdint>
#include <cstring>
#if defined(__SSE4_1__)
#include <smmintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "board/move.h"
#include "moves/movelist.h"
#include "moves/rules.h"
#include "moves/scoredmoves.h"
#include "search/search.h"

// The chosen node's move and score go to the head, the head's to it.
inline void tradeWithHead(MoveNode* head, MoveNode* chosen) {
  const int32_t score = chosen->score;
  Move* move = chosen->move;
  chosen->score = head->score;
  chosen->move = head->move;
  head->score = score;
  head->move = move;
}

// Takes a node's moves from its ScoredMoves in exactly the order
// Search::selectMove takes them from a list. The records lie in push order,
// so the list's head is the last one left: the pick is the highest score
// nearest the end, which then takes the last record's place while the end
// moves down by one. The first pick was found while pushing; the later ones
// compare the scores four at a time, the slots past the end holding kTaken.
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
  int walkedSlot() const {
    int best = 0;
    for (int i = 1; i < left_; ++i)
      if (moves_.scores[i] >= moves_.scores[best]) best = i;
    return best;
  }

#if defined(__SSE2__)
  static __m128i larger(__m128i a, __m128i b) {
#if defined(__SSE4_1__)
    return _mm_max_epi32(a, b);
#else
    // SSE2 has no signed maximum of 32-bit lanes: a compare and a blend.
    const __m128i greater = _mm_cmpgt_epi32(a, b);
    return _mm_or_si128(_mm_and_si128(greater, a), _mm_andnot_si128(greater, b));
#endif
  }
  static __m128i group(const int32_t* g) { return _mm_load_si128(reinterpret_cast<const __m128i*>(g)); }

  // The maximum over the groups, then the last group with a slot equal to it.
  int bestSlot() const {
    const int32_t* const scores = moves_.scores;
    const int end = (left_ + 3) & ~3;
    __m128i top = group(scores);
    for (int g = 4; g < end; g += 4) top = larger(top, group(scores + g));
    top = larger(top, _mm_shuffle_epi32(top, _MM_SHUFFLE(1, 0, 3, 2)));
    top = larger(top, _mm_shuffle_epi32(top, _MM_SHUFFLE(2, 3, 0, 1)));
    for (int g = end - 4;; g -= 4) {
      const int equal = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(group(scores + g), top)));
      if (equal) return g + 31 - __builtin_clz(static_cast<unsigned>(equal));
    }
  }
#else
  int bestSlot() const { return walkedSlot(); }
#endif

  ScoredMoves& moves_;
  int left_ = 0;
  bool picked_ = false;
  Move move_;
};

// The moves of an alfabeta node, phase by phase: the captures, then the
// quiet moves. The quiet moves are generated only once the captures are
// used up, that is when none cut off, and so are scored with what the
// captures taught the history. Both phases use the node's ply's records.
class PhasedPicker {
 public:
  PhasedPicker(BitBoard* board, int ply, ScoredMoves& moves) : board_(board), ply_(ply), picker_(moves) {
    genCapsInto(board, ply, moves);
    picker_.start();
    moves_ = &moves;
  }

  // Whether the captures are used up and the quiet moves not yet generated.
  bool quietPhaseNext() const { return picker_.empty() && !quietPhase_; }

  // The next move to search, or null when both phases are used up.
  Move* next() {
    if (picker_.empty()) {
      if (quietPhase_) return nullptr;
      genNonCapsInto(board_, ply_, *moves_);
      picker_.start();
      quietPhase_ = true;
    }
    return picker_.next();
  }

 private:
  BitBoard* board_;
  int ply_;
  ScoredMoves* moves_;
  ArrayPicker picker_;
  bool quietPhase_ = false;
};

#endif
