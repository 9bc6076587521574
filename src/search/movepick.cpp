#include "search/movepick.h"

// Best-scored node first; on equal scores the one nearer the head.
Move* Search::selectMove(MoveList* list) {
  MoveNode* head = list->head;
  if (!head) return nullptr;
  MoveNode* best = list->best;
#ifdef QUORVATH_CHECK_BOARD
  if (best) {
    MoveNode* scanned = head;
    for (MoveNode* n = head->next; n; n = n->next)
      if (n->score > scanned->score) scanned = n;
    assert(scanned == best);  // the kept pick is the one a walk finds
  }
#endif
  if (!best) {
    // Selects rather than a branch per node, which would mispredict often.
    best = head;
    int32_t top = head->score;
    for (MoveNode* n = head->next; n; n = n->next) {
      const int32_t s = n->score;
      const bool better = s > top;
      best = better ? n : best;
      top = better ? s : top;
    }
  }
  list->best = nullptr;
  // Unconditional: a trade of the head with itself changes nothing, and
  // costs less than a branch that goes either way.
  tradeWithHead(head, best);
  return list->Pop();
}
