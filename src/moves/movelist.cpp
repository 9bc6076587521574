#include "movelist.h"

#include "bitboard.h"
#include "inputthread.h"
#include "ordering.h"
#include "search.h"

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

MoveScorer::MoveScorer(int ply, const BitBoard* board) : board_(board), history_(nullptr) {
  const Search* s = theSearch;
  if (!s || onInputThread) return;
  history_ = s->history;
  killer1From_ = s->killer1From[ply];
  killer1To_ = s->killer1To[ply];
  killer2From_ = s->killer2From[ply];
  killer2To_ = s->killer2To[ply];
  killer3From_ = s->killer3From[ply];
  killer3To_ = s->killer3To[ply];
  hashFrom_ = s->hashMoveFrom;
  hashTo_ = s->hashMoveTo;
  iidFrom_ = s->iidMoveFrom;
  iidTo_ = s->iidMoveTo;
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
