// The three steps every search node shares: picking the next move, the checks
// after each searched move, and taking over the child's line.
#include "search/search.h"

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
    best = head;
    for (MoveNode* n = head->next; n; n = n->next)
      if (n->score > best->score) best = n;
  }
  list->best = nullptr;
  if (best != head) {
    int32_t score = best->score;
    Move* move = best->move;
    best->score = head->score;
    best->move = head->move;
    head->score = score;
    head->move = move;
  }
  return list->Pop();
}

bool Search::clockRunOut() {
  readClock(currentTime);
  if (millisBetween(startTime, currentTime) > timeLimit) {
    abortSearch = true;
    timeUp = true;
    return true;
  }
  return false;
}

// The node at the current ply takes its child's line and empties the child's
// column.
void Search::updatePV(Move* move) {
  const int p = ply;
  pv[p][p] = *move;
  for (int i = p + 1; i <= depth; ++i) {
    pv[i][p] = pv[i][p + 1];
    pv[i][p + 1].Clear();
  }
}
