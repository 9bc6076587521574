// A singly linked stack of heap-allocated moves with an ordering score each.
#ifndef QUORVATH_MOVELIST_H
#define QUORVATH_MOVELIST_H

#include <cstddef>
#include <cstdint>

#include "board/move.h"
#include "board/pool.h"

class BitBoard;
struct OrderingTables;

class MoveNode {
 public:
  int32_t score;
  Move* move;
  MoveNode* next;

  static void* operator new(std::size_t size) { return FixedPool<sizeof(MoveNode)>::allocate(size); }
  static void operator delete(void* p) noexcept { FixedPool<sizeof(MoveNode)>::release(p); }
};

class MoveList {
 public:
  MoveNode* head;
  int16_t count;
  // The node a best-first pick takes (highest score, nearest the head on
  // ties), kept up by PushScored while every node came that way, so that the
  // first pick needs no walk; null when unknown. Whoever changes nodes or
  // scores by other means must clear it.
  MoveNode* best;

  MoveList() : head(nullptr), count(0), best(nullptr) {}
  MoveList(MoveNode* h, int16_t n, MoveNode* b) : head(h), count(n), best(b) {}
  ~MoveList();
  MoveList(const MoveList&) = delete;
  MoveList& operator=(const MoveList&) = delete;
  void Push(Move* move);
  // Pushes and scores the move from a search's ordering tables for ply
  // (null: the capture term alone).
  void Push(Move* move, const OrderingTables* tables, int ply, BitBoard* board);
  // Pushes the move with a score the caller has worked out.
  // Inline: the generators push every move through it.
  [[gnu::always_inline]] void PushScored(Move* move, int32_t score) {
    MoveNode* node = new MoveNode;
    node->score = score;
    node->move = move;
    node->next = head;
    // A node pushed later stands nearer the head, so it wins ties.
    if (count <= 0 || (best && score >= best->score)) best = node;
    head = node;
    ++count;
  }
  Move* Pop();
  bool Empty() const { return count <= 0; }

  static void* operator new(std::size_t size) { return FixedPool<sizeof(MoveList)>::allocate(size); }
  static void operator delete(void* p) noexcept { FixedPool<sizeof(MoveList)>::release(p); }
};

// The first chunk of every move pool for the calling thread (bad_alloc if
// there is no memory for it): each thread that lists moves calls it first.
void reserveMoveMemory();

#endif
