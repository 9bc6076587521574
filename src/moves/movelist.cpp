#include "moves/movelist.h"

#include "board/bitboard.h"
#include "moves/ordering.h"

void reserveMoveMemory() {
  FixedPool<sizeof(Move)>::reserve();
  FixedPool<sizeof(MoveNode)>::reserve();
  FixedPool<sizeof(MoveList)>::reserve();
}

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

const int32_t kNoHistory[65][120] = {};

void MoveList::Push(Move* move, const OrderingTables* tables, int ply, BitBoard* board) {
  PushScored(move, MoveScorer<>(tables, ply, board).score(move->from, move->to, move->piece));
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
