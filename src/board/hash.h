// The transposition table with its staleness bytes, and the
// pawn-structure table.
#ifndef QUORVATH_HASH_H
#define QUORVATH_HASH_H

#include <cstdint>
#include <string>

#include "board/keys.h"

class BitBoard;

enum BoundType : uint32_t { EXACT = 0, UPPER = 1, LOWER = 2, NULL_FAILED = 3 };

struct HashEntry {
  // The castling rights and the key in the board's order, so that a probe
  // matches all of them as one word.
  uint8_t whiteShortCastle, blackShortCastle, whiteLongCastle, blackLongCastle;
  uint32_t key;
  int16_t score;
  int8_t depthLeft;
  uint8_t searchColor;
  uint8_t sideToMove;
  int8_t enPassant;
  int8_t moveFrom, moveTo;
  uint32_t bound;
  // Keeps the entry at its size of old: the table's memory stays as announced.
  uint32_t unused;
};
static_assert(sizeof(HashEntry) == 24, "the entry's size");

struct PawnEntry {
  int16_t score;
  uint8_t whiteFiles;
  uint8_t blackFiles;
  uint32_t key;
};

// What a probe yields: a cut-off value or none, and the hash-move pair.
struct ProbeResult {
  bool cutoff;
  int16_t value;
  int8_t moveFrom;
  int8_t moveTo;
};

class Hash {
 public:
  // The key table (board/keys.h), which exists without any Hash.
  static constexpr const int32_t (&keys)[120][14] = keyTable.keys;
  HashEntry* table;
  PawnEntry* pawnTable;
  uint8_t* stale;
  int32_t mask;
  // Allocations refused before the tables were had (or given up).
  int failedAllocations = 0;

  // Smallest table the engine runs with (-h 1).
  static const int32_t kMinMask = 0x3fff;
  // Test hook: the next this many table allocations fail. Read only when the
  // tables are allocated, never while searching.
  static int injectAllocationFailures;

  // Silent: the program's start prints startupText.
  explicit Hash(int32_t mask);
  ~Hash();
  Hash(const Hash&) = delete;
  Hash& operator=(const Hash&) = delete;
  void clear();
  // New, empty tables of mask + 1 entries, without the size lines of the
  // start-up; false (and the old tables kept) when there is no memory.
  bool resize(int32_t newMask);
  void markStale();
  void Insert(BitBoard* board, int8_t depthLeft, int16_t score, uint8_t searchColor, int8_t moveFrom,
              int8_t moveTo, uint32_t bound);
  ProbeResult Probe(BitBoard* board, uint8_t searchColor, int ply, int remaining, int16_t& alpha,
                    int16_t& beta);
  // True when all three tables exist.
  bool ready() const { return table && pawnTable && stale; }
  // What the construction went through, as the engine announces it: a line
  // for each allocation that failed, then the sizes of the tables it got.
  std::string startupText() const;

 private:
  bool allocate(int32_t mask);
  void release();
};

// The one Hash of the program.
extern Hash* theHash;

#endif
