// The transposition table with its staleness bytes, and the
// pawn-structure table.
#ifndef QUORVATH_HASH_H
#define QUORVATH_HASH_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "board/keys.h"

class BitBoard;

enum BoundType : uint32_t { EXACT = 0, UPPER = 1, LOWER = 2, NULL_FAILED = 3 };

// One entry's fields, as an insert writes them and a probe reads them.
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
};

// An entry in the table, which the search threads share: three words, each
// read and written whole. The first is the rights and key XORed with the
// other two, so that a read that mixes two writes yields a key matching
// neither and misses.
class HashSlot {
 public:
  HashEntry load() const {
    const uint64_t data = data_.load(std::memory_order_relaxed);
    const uint64_t bound = bound_.load(std::memory_order_relaxed);
    const uint64_t rightsAndKey = check_.load(std::memory_order_relaxed) ^ data ^ bound;
    HashEntry e;
    std::memcpy(&e.whiteShortCastle, &rightsAndKey, sizeof rightsAndKey);
    std::memcpy(&e.score, &data, sizeof data);
    e.bound = static_cast<uint32_t>(bound);
    return e;
  }
  void store(const HashEntry& e) {
    uint64_t rightsAndKey, data;
    std::memcpy(&rightsAndKey, &e.whiteShortCastle, sizeof rightsAndKey);
    std::memcpy(&data, &e.score, sizeof data);
    const uint64_t bound = e.bound;
    check_.store(rightsAndKey ^ data ^ bound, std::memory_order_relaxed);
    data_.store(data, std::memory_order_relaxed);
    bound_.store(bound, std::memory_order_relaxed);
  }
  // For the replacement rule alone, which a mixed read only misleads.
  int8_t depthLeft() const {
    return static_cast<int8_t>(data_.load(std::memory_order_relaxed) >> (8 * (offsetof(HashEntry, depthLeft) - offsetof(HashEntry, score))));
  }

 private:
  std::atomic<uint64_t> check_, data_, bound_;
};
static_assert(offsetof(HashEntry, key) == offsetof(HashEntry, whiteShortCastle) + 4 &&
                  offsetof(HashEntry, score) == 8 && offsetof(HashEntry, moveTo) == 15 &&
                  offsetof(HashEntry, bound) == 16,
              "the rights and key fill the first word, score to moveTo the second");
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "depthLeft() reads the word's third byte");
static_assert(std::atomic<uint64_t>::is_always_lock_free, "an entry's words are plain loads and stores");
// The table's memory stays as announced.
static_assert(sizeof(HashSlot) == 24, "the entry's size");

struct PawnEntry {
  int16_t score;
  uint8_t whiteFiles;
  uint8_t blackFiles;
  uint32_t key;
};

// A pawn entry as one word, which no read can see half written.
class PawnSlot {
 public:
  PawnEntry load() const {
    const uint64_t word = word_.load(std::memory_order_relaxed);
    PawnEntry e;
    std::memcpy(&e, &word, sizeof word);
    return e;
  }
  void store(const PawnEntry& e) {
    uint64_t word;
    std::memcpy(&word, &e, sizeof word);
    word_.store(word, std::memory_order_relaxed);
  }

 private:
  std::atomic<uint64_t> word_;
};
static_assert(sizeof(PawnEntry) == 8 && sizeof(PawnSlot) == 8, "a pawn entry is one word");

// Table sizes as -h counts them: size n has 2^(13 + n) entries, which with
// the pawn and staleness tables take about 2^(n - 2) MB.
constexpr int kSmallestHashSize = 1, kLargestHashSize = 14;
constexpr int32_t hashMaskForSize(int n) { return (int32_t{1} << (13 + n)) - 1; }
constexpr int megabytesOfSize(int n) { return n >= 2 ? 1 << (n - 2) : 1; }
// The size a UCI "Hash" value in MB asks for: 2 + log2(MB), within the sizes.
int hashSizeForMegabytes(int64_t megabytes);
// The MB of tables of mask + 1 entries, at least 1.
int megabytesOfMask(int32_t mask);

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
  HashSlot* table;
  PawnSlot* pawnTable;
  // 1 for an entry not used since the search began.
  std::atomic<uint8_t>* stale;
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
  // The move stored for the board's position, matched as a probe matches
  // (whichever side searched); false when there is none. Reads only: the
  // staleness byte is left as it is. The move may be any pair of squares.
  bool storedMove(const BitBoard& board, int8_t& from, int8_t& to) const;
  // True when all three tables exist.
  bool ready() const { return table && pawnTable && stale; }
  // What the construction went through, as the engine announces it: a line
  // for each allocation that failed, then the sizes of the tables it got.
  std::string startupText() const;

 private:
  bool allocate(int32_t mask);
  void release();
  // Marks an entry of this search; written only when it was stale, so that
  // threads probing the same entries do not take its line from each other.
  void freshen(uint32_t i) {
    if (stale[i].load(std::memory_order_relaxed) != 0) stale[i].store(0, std::memory_order_relaxed);
  }
};

// The one Hash of the program.
extern Hash* theHash;

#endif
