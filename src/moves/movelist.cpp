#include "moves/movelist.h"

#include "board/bitboard.h"
#include "board/inputthread.h"
#include "moves/ordering.h"
#include "search/search.h"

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
  const Search* s = theSearch;
  if (!s || onInputThread) return;
  history_ = s->history;
  killer1_ = pair(s->killer1From[ply], s->killer1To[ply]);
  killer2_ = pair(s->killer2From[ply], s->killer2To[ply]);
  killer3_ = pair(s->killer3From[ply], s->killer3To[ply]);
  hash_ = pair(s->hashMoveFrom, s->hashMoveTo);
  iid_ = pair(s->iidMoveFrom, s->iidMoveTo);
  for (int from : {s->killer1From[ply], s->killer2From[ply], s->killer3From[ply], s->hashMoveFrom, s->iidMoveFrom})
    if (from >= 1 && from <= 64) tableFroms_ |= Bitboard(1) << (from - 1);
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
