// The transposition table and the pawn table.
#include "board/hash.h"

#include <cassert>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/mman.h>

#include "board/bitboard.h"
#include "board/output.h"
#include "board/scores.h"

Hash* theHash = nullptr;
int Hash::injectAllocationFailures = 0;
const int32_t Hash::kMinMask;

namespace {

// The castling rights and the key as one word, from a board or an entry
// (both keep them in this order, see HashEntry).
uint64_t rightsAndKey(const void* whiteShortCastle) {
  uint64_t word;
  std::memcpy(&word, whiteShortCastle, sizeof word);
  return word;
}
static_assert(offsetof(BitBoard, hashKey) == offsetof(BitBoard, whiteShortCastle) + 4,
              "the castling rights lie just before the key");

bool entryMatches(const HashEntry& e, const BitBoard& b, uint8_t searchColor) {
  const bool same = rightsAndKey(&e.whiteShortCastle) == rightsAndKey(&b.whiteShortCastle) &&
                    e.enPassant == b.enPassantSquare && e.sideToMove == b.sideToMove &&
                    e.searchColor == searchColor && e.depthLeft > 0;
#ifdef QUORVATH_CHECK_BOARD
  assert(same == (e.enPassant == b.enPassantSquare && e.whiteShortCastle == b.whiteShortCastle &&
                  e.whiteLongCastle == b.whiteLongCastle && e.blackShortCastle == b.blackShortCastle &&
                  e.blackLongCastle == b.blackLongCastle && e.key == b.hashKey && e.sideToMove == b.sideToMove &&
                  e.searchColor == searchColor && e.depthLeft > 0));
#endif
  return same;
}

// The three tables are read at random, so a probe often misses the
// processor's cache of page addresses. They share one block, which is put on
// large pages (2 MB) where the system offers them once it fills at least
// half of one; a smaller block stays on plain pages rather than be rounded up.
void* tablesAllocate(size_t bytes) {
  constexpr size_t kLargePage = size_t(2) << 20;
  if (bytes < kLargePage / 2) return std::malloc(bytes);
  const size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
  void* p = std::aligned_alloc(kLargePage, rounded);
#ifdef MADV_HUGEPAGE
  if (p) madvise(p, rounded, MADV_HUGEPAGE);
#endif
  return p;
}

}  // namespace

int hashSizeForMegabytes(int64_t megabytes) {
  int n = 2;
  while (n < kLargestHashSize && (int64_t{1} << (n + 1 - 2)) <= megabytes) ++n;
  return n;
}

int megabytesOfMask(int32_t mask) {
  int n = 0;
  while (n < kLargestHashSize && hashMaskForSize(n + 1) <= mask) ++n;
  return megabytesOfSize(n);
}

Hash::Hash(int32_t m) : table(nullptr), pawnTable(nullptr), stale(nullptr), mask(m) {
  // Halving keeps the mask of the form 2^k - 1.
  while (!allocate(mask)) {
    ++failedAllocations;
    if (mask <= kMinMask) return;
    mask >>= 1;
  }
  clear();
}

std::string Hash::startupText() const {
  std::string text;
  for (int i = 0; i < failedAllocations; ++i) text += "Not enough memory for transposition tables.\n";
  if (!ready()) return text;
  const uint64_t n = (uint64_t)mask + 1;
  out::appendf(text, "Hashsize: %lluKB (%llu entries)\n", (unsigned long long)((n * 25) >> 10), (unsigned long long)n);
  out::appendf(text, "PawnHashsize: %llu (%llu entries)\n", (unsigned long long)((n * 8) >> 10), (unsigned long long)n);
  return text;
}

Hash::~Hash() { release(); }

bool Hash::resize(int32_t newMask) {
  HashSlot* old = table;
  // allocate sets the table pointers only when it succeeds.
  if (!allocate(newMask)) return false;
  std::free(old);
  mask = newMask;
  clear();
  return true;
}

bool Hash::allocate(int32_t m) {
  if (injectAllocationFailures > 0) {
    --injectAllocationFailures;
    return false;
  }
  const size_t n = (size_t)m + 1;
  static_assert(sizeof(HashSlot) % alignof(PawnSlot) == 0, "the pawn table follows the entries");
  static_assert(sizeof(std::atomic<uint8_t>) == 1, "a staleness byte is a byte");
  char* block = static_cast<char*>(tablesAllocate(n * (sizeof(HashSlot) + sizeof(PawnSlot) + 1)));
  if (!block) return false;
  table = reinterpret_cast<HashSlot*>(block);
  pawnTable = reinterpret_cast<PawnSlot*>(block + n * sizeof(HashSlot));
  stale = reinterpret_cast<std::atomic<uint8_t>*>(block + n * (sizeof(HashSlot) + sizeof(PawnSlot)));
  return true;
}

void Hash::release() {
  std::free(table);
  table = nullptr;
  pawnTable = nullptr;
  stale = nullptr;
}

void Hash::clear() {
  if (!ready()) return;
  const size_t n = (size_t)mask + 1;
  // Between searches, when no other thread reads the tables.
  std::memset(static_cast<void*>(table), 0, n * sizeof(HashSlot));
  std::memset(static_cast<void*>(pawnTable), 0, n * sizeof(PawnSlot));
  std::memset(static_cast<void*>(stale), 1, n);
}

void Hash::markStale() {
  if (stale) std::memset(static_cast<void*>(stale), 1, (size_t)mask + 1);
}

// A fresh entry gives way only to an equal or deeper search; a stale one
// always does.
void Hash::Insert(BitBoard* board, int8_t depthLeft, int16_t score, uint8_t searchColor, int8_t moveFrom,
                  int8_t moveTo, uint32_t bound) {
  const uint32_t i = board->hashKey & (uint32_t)mask;
  HashSlot& slot = table[i];
  if (depthLeft < slot.depthLeft() && stale[i].load(std::memory_order_relaxed) == 0) return;
  HashEntry e;
  const uint64_t word = rightsAndKey(&board->whiteShortCastle);
  std::memcpy(&e.whiteShortCastle, &word, sizeof word);
  e.depthLeft = depthLeft;
  e.score = score;
  e.searchColor = searchColor;
  e.sideToMove = board->sideToMove;
  e.moveFrom = moveFrom;
  e.moveTo = moveTo;
  e.enPassant = board->enPassantSquare;
  e.bound = bound;
  slot.store(e);
  freshen(i);
}

ProbeResult Hash::Probe(BitBoard* board, uint8_t searchColor, int ply, int remaining, int16_t& alpha,
                        int16_t& beta) {
  ProbeResult result{false, 0, 0, 0};
  const uint32_t i = board->hashKey & (uint32_t)mask;
  const HashEntry e = table[i].load();
  if (!entryMatches(e, *board, searchColor)) return result;
  freshen(i);

  // No cut-off at the root or its replies: those need a searched move and
  // score, and a repetition there must be seen.
  if (ply >= 2 && e.depthLeft >= remaining) {
    switch (e.bound) {
      case EXACT:
        result.cutoff = true;
        result.value = mateFromTable(e.score, ply);
        return result;
      case LOWER:
        if (e.score > alpha) {
          alpha = e.score;
          if (e.score >= beta) {
            result.cutoff = true;
            result.value = beta;
            return result;
          }
        }
        break;
      case UPPER:
        if (e.score < beta) {
          beta = e.score;
          if (e.score <= alpha) {
            result.cutoff = true;
            result.value = e.score;
            return result;
          }
        }
        break;
      case NULL_FAILED:
        result.moveFrom = -1;
        result.moveTo = -1;
        return result;
      default:
        break;
    }
  }
  result.moveFrom = e.moveFrom;
  result.moveTo = e.moveTo;
  return result;
}

bool Hash::storedMove(const BitBoard& board, int8_t& from, int8_t& to) const {
  if (!table) return false;
  const HashEntry e = table[board.hashKey & (uint32_t)mask].load();
  // Whichever side searched it: the move is only a suggestion for a line.
  if (!entryMatches(e, board, e.searchColor) || e.bound == NULL_FAILED || e.moveFrom <= 0 || e.moveTo <= 0)
    return false;
  from = e.moveFrom;
  to = e.moveTo;
  return true;
}
