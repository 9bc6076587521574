// Taking the next move to search from a scored list: the first node of the
// highest score trades places with the head, and the head is popped.
#ifndef QUORVATH_MOVEPICK_H
#define QUORVATH_MOVEPICK_H

#include <cassert>
#include <climits>
#include <cstdint>
#if defined(__SSE4_1__)
#include <smmintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "board/move.h"
#include "moves/movelist.h"
#include "moves/rules.h"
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

// Takes moves from a list in exactly the order Search::selectMove does:
// the first node of the highest score, which then trades places with the
// head before the head is popped. A node that searches all its moves picks
// from the same long list again and again; from the second pick on, the
// scores are copied once into an array, and the walks run over that array
// instead of along the list, four slots at a time: a slot already taken or
// beyond the end holds kTaken, below every score, so that whole groups of
// four are compared.
class MovePicker {
 public:
  MovePicker(Search& search, MoveList* list) : search_(search), list_(list) {}

  void reset(MoveList* list) {
    list_ = list;
    picks_ = 0;
    first_ = size_ = 0;
  }

  Move* next() {
    if (size_ == 0 && picks_ > 0 && list_->count > 2 && list_->count <= kCapacity) copyScores();
    ++picks_;
    if (size_ == 0) return search_.selectMove(list_);
    return pickFromArray();
  }

 private:
  // A multiple of four, for the groups.
  static constexpr int kCapacity = 256;
  static constexpr int32_t kTaken = INT32_MIN;

  void copyScores() {
    int n = 0;
    for (MoveNode* node = list_->head; node; node = node->next) {
      nodes_[n] = node;
      scores_[n++] = node->score;
    }
    first_ = 0;
    size_ = n;
    for (; n % 4; ++n) scores_[n] = kTaken;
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

  // The first slot holding the highest score: the maximum over the groups
  // from the one holding first_, then the first group with a slot equal to it.
  int bestSlot() const {
    const int32_t* const start = scores_ + (first_ & ~3);
    const int32_t* const end = scores_ + size_;
    __m128i top = group(start);
    for (const int32_t* g = start + 4; g < end; g += 4) top = larger(top, group(g));
    top = larger(top, _mm_shuffle_epi32(top, _MM_SHUFFLE(1, 0, 3, 2)));
    top = larger(top, _mm_shuffle_epi32(top, _MM_SHUFFLE(2, 3, 0, 1)));
    for (const int32_t* g = start;; g += 4) {
      const int equal = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(group(g), top)));
      if (equal) return static_cast<int>(g - scores_) + __builtin_ctz(static_cast<unsigned>(equal));
    }
  }
  static __m128i group(const int32_t* g) { return _mm_load_si128(reinterpret_cast<const __m128i*>(g)); }
#else
  // Without SSE2 (other processors): the same first slot of the highest score.
  int bestSlot() const {
    int best = first_;
    for (int i = first_ + 1; i < size_; ++i)
      if (scores_[i] > scores_[best]) best = i;
    return best;
  }
#endif

  Move* pickFromArray() {
    if (first_ >= size_) return nullptr;
    const int best = bestSlot();
    MoveNode* head = nodes_[first_];
#ifdef QUORVATH_CHECK_BOARD
    assert(head == list_->head);
    MoveNode* walked = head;
    for (MoveNode* n = head->next; n; n = n->next)
      if (n->score > walked->score) walked = n;
    assert(walked == nodes_[best]);  // the array walk finds the node a list walk finds
#endif
    if (best != first_) {
      tradeWithHead(head, nodes_[best]);
      scores_[best] = scores_[first_];
    }
    scores_[first_++] = kTaken;
    list_->best = nullptr;
    return list_->Pop();
  }

  Search& search_;
  MoveList* list_;
  int picks_ = 0;
  int first_ = 0, size_ = 0;
  alignas(16) int32_t scores_[kCapacity];
  MoveNode* nodes_[kCapacity];
};

// The moves of an alfabeta node, phase by phase: the captures, then the
// quiet moves. The quiet moves are generated only once the captures are
// used up, that is when none cut off, and so are scored with what the
// captures taught the history. The picker owns its lists.
class PhasedPicker {
 public:
  PhasedPicker(Search& search, BitBoard* board, int ply)
      : board_(board), ply_(ply), list_(genCaps(board, ply)), picker_(search, list_) {}
  ~PhasedPicker() { delete list_; }
  PhasedPicker(const PhasedPicker&) = delete;
  PhasedPicker& operator=(const PhasedPicker&) = delete;

  // The next move to search, or null when both phases are used up.
  Move* next() {
    if (list_->Empty()) {
      if (quietPhase_) return nullptr;
      delete list_;
      list_ = genNonCaps(board_, ply_);
      picker_.reset(list_);
      quietPhase_ = true;
      if (list_->Empty()) return nullptr;
    }
    return picker_.next();
  }

 private:
  BitBoard* board_;
  int ply_;
  MoveList* list_;
  MovePicker picker_;
  bool quietPhase_ = false;
};

#endif
