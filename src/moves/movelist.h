// A singly linked stack of heap-allocated moves with an ordering score each.
#ifndef QUORVATH_MOVELIST_H
#define QUORVATH_MOVELIST_H

#include <cstddef>
#include <cstdint>

#include "move.h"

class BitBoard;

// When set on a thread, the scoring Push leaves out the search's ordering
// tables: the input thread lists moves while a search may be writing them.
extern thread_local bool pushIgnoresOrderingTables;

class MoveNode {
 public:
  int32_t score;
  Move* move;
  MoveNode* next;

  static void* operator new(std::size_t size);
  static void operator delete(void* p) noexcept;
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
  ~MoveList();
  void Push(Move* move);
  // Pushes and scores the move from the search's ordering tables for ply.
  void Push(Move* move, int ply, BitBoard* board);
  // Pushes the move with a score the caller has worked out.
  void PushScored(Move* move, int32_t score);
  Move* Pop();
  bool Empty() const { return count <= 0; }

  static void* operator new(std::size_t size);
  static void operator delete(void* p) noexcept;
};

#endif
