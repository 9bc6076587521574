// The key table, the transposition table's match, replacement and cut-off
// rules, entries shared by threads, the size rule, and the allocation with
// its out-of-memory fallback.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "board/bitboard.h"
#include "board/hash.h"

namespace {

// Drives a small Hash through a board whose key the tests choose, and reads the slots directly to
// see what was kept. The low bits of the key pick a slot; Insert writes it unless a fresh, deeper
// entry holds it. A matching Probe returns a cut-off or a move, may narrow alpha and beta in
// place, and clears the slot's stale byte. The later tests work on whole tables: their layout,
// threads sharing them, their sizes, and failed allocations that leave a table smaller than asked
// or absent.
const int16_t kAlpha = -100, kBeta = 100;

class HashTable : public ::testing::Test {
 protected:
  // The board keeps the initial position's castling rights, but its key is set by hand instead of
  // by HashCode, so the slot is predictable: a mask of 0x3fff, for example, gives 0x1678.
  void SetUp() override {
    testing::internal::CaptureStdout();
    hash = std::make_unique<Hash>(Hash::kMinMask);
    testing::internal::GetCapturedStdout();
    board = std::make_unique<BitBoard>();
    board->hashKey = 0x12345678u;
    board->sideToMove = WHITE;
  }

  // Probes the board's position with a fresh (-100, 100) window.
  ProbeResult probe(int ply, int remaining, uint8_t color = 1) {
    // Probe changes both through references, so bounds left by an earlier call would alter the
    // next result.
    alpha = kAlpha;
    beta = kBeta;
    return hash->Probe(board.get(), color, ply, remaining, alpha, beta);
  }
  void store(int depthLeft, int score, uint32_t bound, int8_t from = E2, int8_t to = E4, uint8_t color = 1) {
    hash->Insert(board.get(), (int8_t)depthLeft, (int16_t)score, color, from, to, bound);
  }
  uint32_t index() const { return board->hashKey & (uint32_t)hash->mask; }
  HashEntry entry() const { return hash->table[index()].load(); }
  // At 1 a store of any depth may replace the entry; at 0 the entry is protected from shallower
  // ones.
  int staleByte() const { return hash->stale[index()].load(); }

  std::unique_ptr<Hash> hash;
  std::unique_ptr<BitBoard> board;
  int16_t alpha = kAlpha, beta = kBeta;
};

// Squares count from 1, so 0 for both means that no move was handed out.
void expectNoMatch(const ProbeResult& r) {
  EXPECT_FALSE(r.cutoff);
  EXPECT_EQ(r.moveFrom, 0);
  EXPECT_EQ(r.moveTo, 0);
}

// The fixed values pin the generator's output from [0][0] to [119][12], so a changed seed or
// drawing order shows here. The last check demands the same keys from theHash, a separate
// instance.
TEST_F(HashTable, KeysFollowTheSeededGenerator) {
  EXPECT_EQ((uint32_t)hash->keys[0][0], 0xaafe1858u);
  EXPECT_EQ((uint32_t)hash->keys[1][1], 0x86a8eec1u);
  EXPECT_EQ((uint32_t)hash->keys[E2][WPAWN], 0x62fdbe52u);
  EXPECT_EQ((uint32_t)hash->keys[H8][BBISHOP], 0x70894e25u);
  EXPECT_EQ((uint32_t)hash->keys[119][12], 0x96580293u);
  EXPECT_EQ(theHash->keys[E2][WPAWN], hash->keys[E2][WPAWN]);
}

// Black pawns must change both keys: otherwise positions that differ only in
// black pawns share transposition and pawn entries.
TEST_F(HashTable, BlackPawnsHaveKeysOfTheirOwn) {
  for (int s = 1; s <= 64; ++s) {
    EXPECT_NE(hash->keys[s][BPAWN], 0) << s;
    EXPECT_NE(hash->keys[s][BPAWN], hash->keys[s][WPAWN]) << s;
  }
  // A new BitBoard holds the initial position, so the black e-pawn's square is all that sets the
  // two apart.
  BitBoard a, b;
  a.HashCode();
  b.setSquare(E7, EMPTY);
  b.setSquare(E5, BPAWN);
  b.HashCode();
  EXPECT_NE(a.hashKey, b.hashKey);
  EXPECT_NE(a.pawnHashKey, b.pawnHashKey);
}

TEST_F(HashTable, EmptyEntryNeverMatches) {
  // Key, rights and en-passant square are all 0, like those of an unused slot. An empty board
  // really has key 0, so these equal fields must not pass for a match.
  board->hashKey = 0;
  board->sideToMove = BLACK;
  board->whiteShortCastle = board->whiteLongCastle = board->blackShortCastle = board->blackLongCastle = 0;
  board->enPassantSquare = 0;
  expectNoMatch(probe(5, 1, 0));
  EXPECT_EQ(hash->stale[0].load(), 1);
  EXPECT_EQ(alpha, kAlpha);
  EXPECT_EQ(beta, kBeta);
}

TEST_F(HashTable, OnlyTheSamePositionAndColourMatch) {
  store(4, 50, EXACT);
  const HashEntry e = entry();
  EXPECT_EQ(e.key, board->hashKey);
  EXPECT_EQ(e.whiteLongCastle, 1);
  EXPECT_EQ(e.enPassant, 0);
  EXPECT_EQ(staleByte(), 0);

  struct Variant {
    const char* what;
    void (*change)(BitBoard&);
    uint8_t color;
  };
  // Each variant changes one compared value and keeps the slot. Bit 0x00100000 lies above the
  // mask, so only a comparison of the full key can tell that position apart.
  const Variant variants[] = {
      {"side to move", [](BitBoard& b) { b.sideToMove = BLACK; }, 1},
      {"white short castle", [](BitBoard& b) { b.whiteShortCastle = 0; }, 1},
      {"white long castle", [](BitBoard& b) { b.whiteLongCastle = 0; }, 1},
      {"black short castle", [](BitBoard& b) { b.blackShortCastle = 0; }, 1},
      {"black long castle", [](BitBoard& b) { b.blackLongCastle = 0; }, 1},
      {"en passant", [](BitBoard& b) { b.enPassantSquare = E4; }, 1},
      {"key beyond the index", [](BitBoard& b) { b.hashKey ^= 0x00100000u; }, 1},
      {"search colour", [](BitBoard&) {}, 0},
  };
  for (const Variant& v : variants) {
    const auto saved = std::make_unique<BitBoard>(*board);
    v.change(*board);
    // In another slot the miss would prove nothing about the comparison.
    ASSERT_EQ(index(), saved->hashKey & (uint32_t)hash->mask);
    expectNoMatch(probe(3, 1, v.color));
    EXPECT_FALSE(HasFailure()) << v.what;
    *board = *saved;
  }
  // The misses must have left the entry intact: depth 4 covers the 1 remaining, and ply 3 allows a
  // cut-off.
  const ProbeResult same = probe(3, 1);
  EXPECT_TRUE(same.cutoff);
  EXPECT_EQ(same.value, 50);
}

TEST_F(HashTable, FreshDeeperEntrySurvivesUntilStale) {
  store(5, 10, EXACT, E2, E4);
  // Depth 3 is below the fresh entry's 5, so this store is dropped and E2 stays the move.
  store(3, 20, EXACT, D2, D4);
  EXPECT_EQ(entry().depthLeft, 5);
  EXPECT_EQ(probe(0, 1).moveFrom, E2);

  store(5, 30, EXACT, G1, F3);
  EXPECT_EQ(entry().score, 30) << "an equal depth replaces";

  hash->markStale();
  EXPECT_EQ(entry().depthLeft, 5) << "markStale keeps the entries";
  // The shallower depth wins this time because the entry is stale, and storing makes the slot
  // fresh again.
  store(3, 40, LOWER, D2, D4);
  EXPECT_EQ(entry().depthLeft, 3);
  EXPECT_EQ(entry().bound, (uint32_t)LOWER);
  EXPECT_EQ(staleByte(), 0);
}

TEST_F(HashTable, ProbeMakesTheEntryFresh) {
  store(5, 10, EXACT);
  hash->markStale();
  // A match at ply 0 cannot cut off but still clears the stale byte, so the depth 3 store below is
  // refused.
  probe(0, 1);
  EXPECT_EQ(staleByte(), 0);
  store(3, 20, EXACT);
  EXPECT_EQ(entry().depthLeft, 5);
}

TEST_F(HashTable, ExactCutsOffOnlyFromPlyTwoWithEnoughDepth) {
  store(4, 55, EXACT, B1, C3);
  // Near the root even an exact, deep enough score yields just its move; a cut-off would return
  // squares 0 and 0 instead.
  for (int ply : {0, 1}) {
    const ProbeResult r = probe(ply, 1);
    EXPECT_FALSE(r.cutoff) << ply;
    EXPECT_EQ(r.moveFrom, B1);
    EXPECT_EQ(r.moveTo, C3);
  }
  // Stored depth 4 falls short of 5 remaining, so the score is unusable but the move is still
  // handed out. At 4 remaining, equal depth is enough.
  const ProbeResult shallow = probe(2, 5);
  EXPECT_FALSE(shallow.cutoff);
  EXPECT_EQ(shallow.moveFrom, B1);

  const ProbeResult cut = probe(2, 4);
  EXPECT_TRUE(cut.cutoff);
  EXPECT_EQ(cut.value, 55);
  EXPECT_EQ(cut.moveFrom, 0);
  EXPECT_EQ(cut.moveTo, 0);
}

TEST_F(HashTable, MateScoresAreRebasedToThePly) {
  // From 20000 in magnitude a score shrinks by ply - 1: 29990 at ply 5 gives 29990 - 4 = 29986,
  // and -20000 at ply 2 gives -19999. 19999 is just below the limit and passes unchanged.
  const struct { int stored, ply, value; } cases[] = {
      {29990, 5, 29986}, {-29990, 5, -29986}, {20000, 3, 19998}, {-20000, 2, -19999}, {19999, 5, 19999},
      {-19999, 5, -19999}, {0, 4, 0}};
  for (const auto& c : cases) {
    // The constant depth matters: equal depths replace, while a lower one in a later row would
    // leave the previous score in place.
    store(9, c.stored, EXACT);
    const ProbeResult r = probe(c.ply, 1);
    EXPECT_TRUE(r.cutoff);
    EXPECT_EQ(r.value, c.value) << c.stored << " at ply " << c.ply;
  }
}

TEST_F(HashTable, BoundsNarrowTheWindowOrCutOff) {
  // LOWER can raise alpha to the score and UPPER can lower beta to it; when the window closes,
  // Probe cuts off and returns beta as it then stands. From (-100, 100), LOWER 150 leaves alpha at
  // 150 and returns 100, while UPPER -150 lowers beta to -150 and returns that. Scores equal to
  // the opposite limit already close the window; LOWER -200 and UPPER 200 change nothing.
  const struct {
    uint32_t bound;
    int score;
    bool cutoff;
    int value, alpha, beta;
  } cases[] = {
      {LOWER, 150, true, kBeta, 150, kBeta},   {LOWER, 100, true, kBeta, 100, kBeta},
      {LOWER, 40, false, 0, 40, kBeta},        {LOWER, -200, false, 0, kAlpha, kBeta},
      {UPPER, -150, true, -150, kAlpha, -150}, {UPPER, -100, true, -100, kAlpha, -100},
      {UPPER, 40, false, 0, kAlpha, 40},       {UPPER, 200, false, 0, kAlpha, kBeta},
  };
  for (const auto& c : cases) {
    store(6, c.score, c.bound, G1, F3);
    const ProbeResult r = probe(3, 6);
    EXPECT_EQ(r.cutoff, c.cutoff) << c.bound << " " << c.score;
    // Without a cut-off the value is not checked, so the 0 in those rows is a filler.
    if (c.cutoff) {
      EXPECT_EQ(r.value, c.value) << c.bound << " " << c.score;
      EXPECT_EQ(r.moveFrom, 0);
    } else {
      EXPECT_EQ(r.moveFrom, G1) << c.bound << " " << c.score;
      EXPECT_EQ(r.moveTo, F3);
    }
    EXPECT_EQ(alpha, c.alpha) << c.bound << " " << c.score;
    EXPECT_EQ(beta, c.beta) << c.bound << " " << c.score;
  }
}

TEST_F(HashTable, NullFailedGivesAPairMatchingNoMove) {
  store(6, 300, NULL_FAILED, G1, F3);
  // Depth 6 covers the 2 remaining, so the mark takes effect: 255 is no square, and the score of
  // 300 does not cut off although it is above beta.
  const ProbeResult r = probe(3, 2);
  EXPECT_FALSE(r.cutoff);
  EXPECT_EQ((uint8_t)r.moveFrom, 255);
  EXPECT_EQ((uint8_t)r.moveTo, 255);
  EXPECT_EQ(alpha, kAlpha);
  EXPECT_EQ(beta, kBeta);
  // Too shallow to count: the stored move squares are handed out.
  EXPECT_EQ(probe(3, 7).moveFrom, G1);
}

// The line a GUI is shown follows the stored moves: any search colour and
// depth, never a null-move mark or another position, and the entry stays
// as stale as it was.
TEST_F(HashTable, StoredMoveReadsTheSamePositionOnly) {
  int8_t from = 0, to = 0;
  EXPECT_FALSE(hash->storedMove(*board, from, to));
  store(1, 0, UPPER, G1, F3, 0);
  // The store has just made the entry fresh; setting the byte back lets the check below see
  // whether storedMove touches it.
  hash->stale[index()] = 1;
  ASSERT_TRUE(hash->storedMove(*board, from, to));
  EXPECT_EQ(from, G1);
  EXPECT_EQ(to, F3);
  EXPECT_EQ(staleByte(), 1);
  board->blackLongCastle = 0;
  EXPECT_FALSE(hash->storedMove(*board, from, to));
  // Restoring the right before the side changes gives each miss a single cause.
  board->blackLongCastle = 1;
  board->sideToMove = BLACK;
  EXPECT_FALSE(hash->storedMove(*board, from, to));
  board->sideToMove = WHITE;
  store(6, 0, NULL_FAILED, 0, 0);
  EXPECT_FALSE(hash->storedMove(*board, from, to));
}

TEST_F(HashTable, ClearAndMarkStaleReachTheLastEntry) {
  // The mask is also the last valid index, where a loop that stops one entry short would show. The
  // direct writes below bypass Insert's rules.
  const int32_t last = hash->mask;
  HashEntry e{};
  e.depthLeft = 3;
  e.key = 99;
  hash->table[last].store(e);
  hash->pawnTable[last].store(PawnEntry{12, 0, 0, 7});
  hash->stale[last] = 0;
  // Only the protection goes here and both tables keep their contents; clear, further down, zeroes
  // them as well.
  hash->markStale();
  EXPECT_EQ(hash->stale[last].load(), 1);
  EXPECT_EQ(hash->table[last].load().depthLeft, 3);
  EXPECT_EQ(hash->pawnTable[last].load().key, 7u);

  hash->stale[last] = 0;
  hash->clear();
  EXPECT_EQ(hash->stale[last].load(), 1);
  EXPECT_EQ(hash->table[last].load().depthLeft, 0);
  EXPECT_EQ(hash->table[last].load().key, 0u);
  EXPECT_EQ(hash->pawnTable[last].load().key, 0u);
  EXPECT_EQ(hash->pawnTable[last].load().score, 0);
}

// The three tables share one allocation: each filled whole with its own
// byte must leave the others intact, for a small table and for one large
// enough to go on large pages.
TEST(HashTables, DoNotOverlap) {
  for (int32_t mask : {Hash::kMinMask, int32_t{0xfffff}}) {
    testing::internal::CaptureStdout();
    Hash hash(mask);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(hash.ready());
    // The count is read back from the table because a failed allocation may have halved the
    // requested size.
    const size_t n = static_cast<size_t>(hash.mask) + 1;
    // All three are filled before the first check, so an overlap shows as a later fill's byte in
    // an earlier table.
    std::memset(static_cast<void*>(hash.table), 0xab, n * sizeof(HashSlot));
    std::memset(static_cast<void*>(hash.pawnTable), 0xcd, n * sizeof(PawnSlot));
    std::memset(static_cast<void*>(hash.stale), 0x5a, n);
    auto filledWith = [](const void* p, size_t bytes, unsigned char value) {
      const unsigned char* c = static_cast<const unsigned char*>(p);
      return std::all_of(c, c + bytes, [value](unsigned char b) { return b == value; });
    };
    EXPECT_TRUE(filledWith(hash.table, n * sizeof(HashSlot), 0xab)) << mask;
    EXPECT_TRUE(filledWith(hash.pawnTable, n * sizeof(PawnSlot), 0xcd)) << mask;
    EXPECT_TRUE(filledWith(hash.stale, n, 0x5a)) << mask;
  }
}

// What thread t stores in entry j of a threaded test: every field follows
// from (t, j), and no two threads' scores differ in the low bits alone, so a
// read that mixes two writes cannot pass for either.
struct Write {
  HashEntry fields;
  std::unique_ptr<BitBoard> board;
};

// v numbers the 32 writes from 0 to 31. For t = 2 and j = 3 it is 11: the key is 0x300003, whose
// low 20 bits give slot 3 and whose upper bits hold the thread plus one; the score is 11 * 977 -
// 15000 = -4253 and the squares are 32 and 87. The highest score, 31 * 977 - 15000 = 15287, still
// fits in 16 bits.
Write writeOf(int t, int j) {
  const int v = t * 4 + j;
  Write w{HashEntry{}, std::make_unique<BitBoard>()};
  BitBoard& b = *w.board;
  b.hashKey = (uint32_t(t + 1) << 20) | uint32_t(j);
  b.whiteShortCastle = v & 1;
  b.blackShortCastle = (v >> 1) & 1;
  b.whiteLongCastle = (v >> 2) & 1;
  b.blackLongCastle = (v >> 3) & 1;
  b.sideToMove = (v >> 4) & 1;
  b.enPassantSquare = static_cast<int8_t>(v % 3 == 0 ? 0 : 41 + v % 8);
  HashEntry& e = w.fields;
  // Copies four rights at once, which needs them adjacent and in the same order in BitBoard and
  // HashEntry.
  std::memcpy(&e.whiteShortCastle, &b.whiteShortCastle, 4);
  e.key = b.hashKey;
  e.score = static_cast<int16_t>(v * 977 - 15000);
  e.depthLeft = static_cast<int8_t>(10 + j);  // equal depths always replace
  e.searchColor = (v >> 2) & 1;
  e.sideToMove = b.sideToMove;
  e.enPassant = b.enPassantSquare;
  e.moveFrom = static_cast<int8_t>(21 + v);
  e.moveTo = static_cast<int8_t>(98 - v);
  e.bound = static_cast<uint32_t>(v % 4);
  return w;
}

bool sameFields(const HashEntry& a, const HashEntry& b) {
  // Eight bytes take in the four rights and the key behind them, so those fields must stay
  // adjacent.
  return std::memcmp(&a.whiteShortCastle, &b.whiteShortCastle, 8) == 0 && a.score == b.score &&
         a.depthLeft == b.depthLeft && a.searchColor == b.searchColor && a.sideToMove == b.sideToMove &&
         a.enPassant == b.enPassant && a.moveFrom == b.moveFrom && a.moveTo == b.moveTo && a.bound == b.bound;
}

// Eight threads store into and read the same four entries at once. A whole
// read whose rights and key are one thread's must carry that write's fields;
// a probe hands out the moves of the position it matched or none; a pawn
// entry read is one write's.
TEST(HashThreads, NoReadMixesTwoWrites) {
  constexpr int kThreads = 8, kSlots = 4, kRounds = 20000;
  testing::internal::CaptureStdout();
  Hash hash(Hash::kMinMask);
  testing::internal::GetCapturedStdout();
  ASSERT_TRUE(hash.ready());
  // Built before the threads start and only read afterwards, so the expected values need no lock.
  std::vector<std::vector<Write>> writes(kThreads);
  for (int t = 0; t < kThreads; ++t)
    for (int j = 0; j < kSlots; ++j) writes[t].push_back(writeOf(t, j));
  std::atomic<int> mixed{0}, wrongMoves{0}, mixedPawns{0};
  std::atomic<long> wholeReads{0};

  auto run = [&](int t) {
    long whole = 0;
    for (int round = 0; round < kRounds; ++round) {
      for (int j = 0; j < kSlots; ++j) {
        const HashEntry& mine = writes[t][j].fields;
        hash.Insert(writes[t][j].board.get(), mine.depthLeft, mine.score, mine.searchColor, mine.moveFrom,
                    mine.moveTo, mine.bound);
        hash.pawnTable[j].store(PawnEntry{mine.score, uint8_t(mine.moveFrom), uint8_t(mine.moveTo), mine.key});

        const HashEntry seen = hash.table[j].load();
        const int owner = int(seen.key >> 20) - 1;
        // A read whose key and rights fit no single write is one that a probe would reject, so it
        // is skipped and not counted as an error. One that looks genuine must agree in all its
        // fields.
        if ((seen.key & 0xfffff) == uint32_t(j) && owner >= 0 && owner < kThreads &&
            std::memcmp(&seen.whiteShortCastle, &writes[owner][j].fields.whiteShortCastle, 8) == 0) {
          ++whole;
          if (!sameFields(seen, writes[owner][j].fields)) ++mixed;
        }

        // The partner moves on each round, so a thread probes for the positions of all eight, its
        // own included.
        const Write& other = writes[(t + round) % kThreads][j];
        int16_t alpha = -100, beta = 100;
        const ProbeResult r = hash.Probe(other.board.get(), other.fields.searchColor, 0, 1, alpha, beta);
        // Squares 0 and 0 come from a miss or a cut-off, and both are acceptable.
        const bool none = r.moveFrom == 0 && r.moveTo == 0;
        if (!none && (r.moveFrom != other.fields.moveFrom || r.moveTo != other.fields.moveTo)) ++wrongMoves;

        const PawnEntry pawn = hash.pawnTable[j].load();
        const int pawnOwner = int(pawn.key >> 20) - 1;
        // This thread has already stored here, so the slot cannot be empty and an owner outside 0
        // to 7 is an error too. Unlike the reads above, none is skipped.
        if (pawnOwner < 0 || pawnOwner >= kThreads || pawn.score != writes[pawnOwner][j].fields.score ||
            pawn.whiteFiles != uint8_t(writes[pawnOwner][j].fields.moveFrom))
          ++mixedPawns;
      }
    }
    wholeReads += whole;
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) threads.emplace_back(run, t);
  // The threads use this test's locals by reference, so they have to end before the counters are
  // read.
  for (std::thread& th : threads) th.join();

  EXPECT_EQ(mixed.load(), 0);
  EXPECT_EQ(wrongMoves.load(), 0);
  EXPECT_EQ(mixedPawns.load(), 0);
  // With no accepted read at all, a zero count of mixed entries would prove nothing.
  EXPECT_GT(wholeReads.load(), 0);
}

// The sizes -h and UCI's Hash count: each doubles the tables, and the MB
// announced for a size is what its three tables take, give or take 4%.
TEST(HashSizes, MegabytesMatchTheTables) {
  // The final 1 is the stale byte that goes with each entry.
  const size_t entryBytes = sizeof(HashSlot) + sizeof(PawnSlot) + 1;
  EXPECT_EQ(hashMaskForSize(1), Hash::kMinMask);
  EXPECT_EQ(megabytesOfMask(0xffff), 2) << "the tables the engine starts with";
  for (int n = kSmallestHashSize; n <= kLargestHashSize; ++n) {
    const int32_t mask = hashMaskForSize(n);
    EXPECT_EQ(megabytesOfMask(mask), megabytesOfSize(n)) << n;
    // Sizes below 2 are held to the agreement above, but not to the round trip or the 4% limit.
    if (n >= 2) {
      EXPECT_EQ(hashSizeForMegabytes(megabytesOfSize(n)), n) << n;
      const double megabytes = double(uint64_t(mask) + 1) * entryBytes / (1 << 20);
      EXPECT_NEAR(megabytes / megabytesOfSize(n), 1.0, 0.04) << n;
    }
  }
  EXPECT_EQ(megabytesOfSize(kLargestHashSize), 4096);
}

std::string constructionOutput(int32_t mask, int failures, bool* ready, int32_t* finalMask) {
  Hash::injectAllocationFailures = failures;
  testing::internal::CaptureStdout();
  auto h = std::make_unique<Hash>(mask);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "the tables are made silently";
  // The counter is static and may have failures left over, as when 5 are set and one attempt is
  // made; they would hit the next Hash.
  Hash::injectAllocationFailures = 0;
  *ready = h->ready();
  *finalMask = h->mask;
  return h->startupText();
}

const char* const kNoMemory = "Not enough memory for transposition tables.\n";

TEST(HashAllocation, SizeLines) {
  bool ready = false;
  int32_t mask = 0;
  // Sizes follow the entry count, mask + 1: 65536 entries at 25 bytes make 1600KB, and at 8 bytes
  // the 512 of the pawn line. A quarter of the entries gives 400 and 128.
  EXPECT_EQ(constructionOutput(0xffff, 0, &ready, &mask),
            "Hashsize: 1600KB (65536 entries)\nPawnHashsize: 512 (65536 entries)\n");
  EXPECT_TRUE(ready);
  EXPECT_EQ(constructionOutput(0x3fff, 0, &ready, &mask),
            "Hashsize: 400KB (16384 entries)\nPawnHashsize: 128 (16384 entries)\n");
  EXPECT_EQ(mask, 0x3fff);
}

// Each failure adds one message and halves the entries, so the mask goes 0xffff, 0x7fff, 0x3fff.
// It stays an unbroken run of low one bits, as indexing by key & mask requires.
TEST(HashAllocation, OutOfMemoryRetriesWithHalfTheEntries) {
  bool ready = false;
  int32_t mask = 0;
  EXPECT_EQ(constructionOutput(0xffff, 1, &ready, &mask),
            std::string(kNoMemory) + "Hashsize: 800KB (32768 entries)\nPawnHashsize: 256 (32768 entries)\n");
  EXPECT_TRUE(ready);
  EXPECT_EQ(mask, 0x7fff);

  EXPECT_EQ(constructionOutput(0xffff, 2, &ready, &mask),
            std::string(kNoMemory) + kNoMemory + "Hashsize: 400KB (16384 entries)\nPawnHashsize: 128 (16384 entries)\n");
  EXPECT_EQ(mask, 0x3fff);
}

TEST(HashAllocation, NoTablesBelowTheSmallestSize) {
  // Starting from true makes sure that the false below comes from the call.
  bool ready = true;
  int32_t mask = 0;
  // The failures use up 0xffff, 0x7fff and 0x3fff, after which no smaller table is tried and no
  // size lines are written.
  EXPECT_EQ(constructionOutput(0xffff, 3, &ready, &mask), std::string(kNoMemory) + kNoMemory + kNoMemory);
  EXPECT_FALSE(ready);
  // Starting at 0x3fff leaves a single attempt, hence one message although five failures are set.
  EXPECT_EQ(constructionOutput(0x3fff, 5, &ready, &mask), kNoMemory);
  EXPECT_FALSE(ready);
}

}  // namespace
