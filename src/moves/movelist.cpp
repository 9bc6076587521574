#include "moves/movelist.h"

#include "board/bitboard.h"
#include "board/inputthread.h"
#include "moves/ordering.h"
#include "search/orderingtables.h"

MoveList::~MoveList() {
  MoveNode* node = head;
  while (node) {
    MoveNode* next = node->next;
    delete node->move;
    delete node;
    node = next;
  }
}

// The caller may still set the score: the pick is unknown from here on.
void MoveList::Push(Move* move) {
  PushScored(move, 0);
  best = nullptr;
}

const int32_t MoveScorer::kNoHistory[65][120] = {};

MoveScorer::MoveScorer(int ply, const BitBoard* board) : board_(board), history_(kNoHistory) {
  const OrderingTables* t = searchOrderingTables();
  if (!t || onInputThread) return;
  history_ = t->history;
  killer1_ = pair(t->killer1From[ply], t->killer1To[ply]);
  killer2_ = pair(t->killer2From[ply], t->killer2To[ply]);
  killer3_ = pair(t->killer3From[ply], t->killer3To[ply]);
  hash_ = pair(t->hashMoveFrom, t->hashMoveTo);
  iid_ = pair(t->iidMoveFrom, t->iidMoveTo);
  for (int from : {t->killer1From[ply], t->killer2From[ply], t->killer3From[ply], t->hashMoveFrom, t->iidMoveFrom})
    if (onBoard(from)) tableFroms_ |= bitOf(from);
}

void MoveList::Push(Move* move, int ply, BitBoard* board) {
  PushScored(move, MoveScorer(ply, board).score(move->from, move->to, move->piece));
}

Move* MoveList::Pop() {
  if (count <= 0 || !head) return nullptr;
  MoveNode* node = head;
  Move* move = node->move;
  head = node->next;
  // Any other node was scored below the pick, which therefore stays.
  if (best == node) best = nullptr;
  delete node;
  --count;
  return move;
}
