// One chess move with the undo information MakeMove stores in it.
#ifndef QUORVATH_MOVE_H
#define QUORVATH_MOVE_H

#include <cstddef>
#include <cstdint>

#include "pool.h"

class Move {
 public:
  int16_t value;
  int8_t promotion;
  int8_t to;
  int8_t from;
  int8_t captured;
  int8_t enPassantVictim;
  int8_t piece;
  // In the board's order, so that the four rights are saved as one word.
  uint8_t savedWhiteShortCastle, savedBlackShortCastle, savedWhiteLongCastle, savedBlackLongCastle;
  uint32_t savedHashKey;
  uint32_t savedPawnHashKey;
  int8_t savedEnPassantSquare;
  int32_t savedFiftyCounter;

  Move();
  Move(int8_t from, int8_t to, int8_t promotion, int8_t enPassantVictim, int8_t piece);
  ~Move() = default;
  void Clear();
  // New 6-byte text such as "e2e4" or "e7e8q"; the caller delete[]s it.
  char* toCoordinates() const;

  // Moves are created and released by the million during a search: a
  // per-thread free list keeps that cheap.
  static void* operator new(std::size_t size) { return FixedPool<sizeof(Move)>::allocate(size); }
  static void operator delete(void* p) noexcept { FixedPool<sizeof(Move)>::release(p); }
};

// The letter q, r, n or b of a promotion piece code; NUL for any other code.
char promotionLetter(int8_t promotion);

#endif
