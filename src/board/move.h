// One chess move with the undo information MakeMove stores in it.
#ifndef QUORVATH_MOVE_H
#define QUORVATH_MOVE_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "board/pool.h"

class Move {
 public:
  int16_t value;
  int8_t promotion;
  int8_t to;
  int8_t from;
  int8_t captured;
  int8_t enPassantVictim;
  int8_t piece;
  // The board's state before the move, in the board's order, so that it is
  // saved and put back whole.
  uint8_t savedWhiteShortCastle, savedBlackShortCastle, savedWhiteLongCastle, savedBlackLongCastle;
  uint32_t savedHashKey;
  uint32_t savedPawnHashKey;
  int8_t savedEnPassantSquare;
  // Set by MakeMove: 0 when it went square by square, else the direct path's
  // note of what its unmake has to do besides the common steps.
  uint8_t madeDirect;
  int16_t savedMaterial;
  int32_t savedFiftyCounter;
  int32_t savedPlacementSum;

  Move();
  // The generators build millions of these: the eight leading bytes go in
  // as one store instead of seven.
  Move(int8_t from, int8_t to, int8_t promotion, int8_t enPassantVictim, int8_t piece)
      : Move(packed(from, to, promotion, enPassantVictim, piece)) {}
  // A move kept as its eight leading bytes (see packed) until it is played.
  explicit Move(uint64_t head) { std::memcpy(static_cast<void*>(this), &head, sizeof head); }
  // The eight leading bytes of a new move: value 0, captured 0.
  static uint64_t packed(int8_t from, int8_t to, int8_t promotion, int8_t enPassantVictim, int8_t piece) {
    return byteAt(promotion, 2) | byteAt(to, 3) | byteAt(from, 4) | byteAt(enPassantVictim, 6) | byteAt(piece, 7);
  }
  ~Move() = default;
  void Clear();
  // New 6-byte text such as "e2e4" or "e7e8q"; the caller delete[]s it.
  std::string toCoordinates() const;

  // Moves are created and released by the million during a search: a
  // per-thread free list keeps that cheap.
  static void* operator new(std::size_t size) { return FixedPool<sizeof(Move)>::allocate(size); }
  static void operator delete(void* p) noexcept { FixedPool<sizeof(Move)>::release(p); }

 private:
  static uint64_t byteAt(int8_t v, int offset) { return static_cast<uint64_t>(static_cast<uint8_t>(v)) << (8 * offset); }
};

// The layout the one-store constructor writes: value 0, captured 0.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "little-endian byte order");
static_assert(offsetof(Move, value) == 0 && offsetof(Move, promotion) == 2 && offsetof(Move, to) == 3 &&
                  offsetof(Move, from) == 4 && offsetof(Move, captured) == 5 &&
                  offsetof(Move, enPassantVictim) == 6 && offsetof(Move, piece) == 7,
              "the leading fields fill eight bytes");

#endif
