// Taking the next move to search from a scored list: the first node of the
// highest score trades places with the head, and the head is popped.
#ifndef QUORVATH_MOVEPICK_H
#define QUORVATH_MOVEPICK_H

#include <cassert>
#include <cstdint>

#include "moves/move.h"
#include "moves/movelist.h"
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
// instead of along the list.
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
  static constexpr int kCapacity = 256;

  void copyScores() {
    int n = 0;
    for (MoveNode* node = list_->head; node; node = node->next) {
      nodes_[n] = node;
      scores_[n++] = node->score;
    }
    first_ = 0;
    size_ = n;
  }

  Move* pickFromArray() {
    if (first_ >= size_) return nullptr;
    // The running maximum stays in a register: the first slot holding the
    // highest score, as the list walk finds it.
    const int32_t* scores = scores_;
    const int end = size_;
    int best = first_;
    int32_t top = scores[best];
    for (int i = best + 1; i < end; ++i)
      if (scores[i] > top) {
        top = scores[i];
        best = i;
      }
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
    ++first_;
    list_->best = nullptr;
    return list_->Pop();
  }

  Search& search_;
  MoveList* list_;
  int picks_ = 0;
  int first_ = 0, size_ = 0;
  int32_t scores_[kCapacity];
  MoveNode* nodes_[kCapacity];
};

#endif
