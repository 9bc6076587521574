// The ordering score a generated move is pushed with: a search's history,
// killer, hash-move and reduced-depth-move tables for one ply, plus the
// capture term. A generator reads the tables once per list, not per move.
#ifndef QUORVATH_ORDERING_H
#define QUORVATH_ORDERING_H

#include <cstdint>

#include "board/bitboard.h"
#include "board/bits.h"
#include "moves/orderingtables.h"

// The capture term by mover and victim, 0 for an empty square: looked up
// rather than worked out for every capture. The mover's row stays in a
// register while one piece's captures are pushed; rows of 16 terms, so that
// a mover read from the mailbox finds its row with a shift.
struct CaptureTerm {
  static constexpr int absolute(int v) { return v < 0 ? -v : v; }
  int32_t value[14][16];
  constexpr CaptureTerm() : value() {
    for (int p = 0; p < 14; ++p)
      for (int v = 1; v < 14; ++v) value[p][v] = 10 * absolute(kPieceValues[v]) - absolute(kPieceValues[p]);
  }
};
inline constexpr CaptureTerm kCaptureTerm{};

// The bit of a table move's square for any byte the tables may hold, none
// for a byte that is no square: the five origins are gathered without tests.
struct ByteSquareBit {
  Bitboard bit[256];
  constexpr ByteSquareBit() : bit() {
    for (int s = 1; s <= 64; ++s) bit[s] = bitOf(s);
  }
};
inline constexpr ByteSquareBit kByteSquareBit{};

// What a table move adds to its history and capture terms: the hash move
// comes before everything, a killer (each of the three counts) and the move
// of the reduced-depth search before the history of ordinary moves.
constexpr int32_t kKillerBonus = 1500;
constexpr int32_t kHashMoveBonus = 100000;
constexpr int32_t kReducedDepthMoveBonus = 1300;

// All zeros: the history a scorer reads when the tables are left out.
extern const int32_t kNoHistory[65][120];

// When a scorer reads the five table moves: all when it is made, or only for
// a move from one of their squares. Quiet lists meet those squares often
// (killers are quiet moves); capture lists, mostly in quiescence, seldom.
enum class TableReads { kAtOnce, kOnMatch };

template <TableReads Reads = TableReads::kAtOnce>
class MoveScorer {
 public:
  // Inline, so that a generator keeps the scorer in registers. Null tables
  // score by the capture term alone.
  MoveScorer(const OrderingTables* t, int ply, const BitBoard* board) : board_(board), history_(kNoHistory) {
    if (!t) return;
    history_ = t->history;
    if (Reads == TableReads::kOnMatch) {
      tables_ = t;
      ply_ = ply;
    } else {
      killer1_ = pair(t->killer1From[ply], t->killer1To[ply]);
      killer2_ = pair(t->killer2From[ply], t->killer2To[ply]);
      killer3_ = pair(t->killer3From[ply], t->killer3To[ply]);
      hash_ = pair(t->hashMoveFrom, t->hashMoveTo);
      iid_ = pair(t->iidMoveFrom, t->iidMoveTo);
    }
    for (int8_t from : {t->killer1From[ply], t->killer2From[ply], t->killer3From[ply], t->hashMoveFrom, t->iidMoveFrom})
      tableFroms_ |= kByteSquareBit.bit[static_cast<uint8_t>(from)];
  }

  // What every move of one piece from one square shares, looked up once for
  // all its targets: its history row, its row of capture terms, and whether
  // a table move starts there.
  struct Origin {
    int from;
    int8_t piece;
    const int32_t* history;
    const int32_t* terms;
    bool tabled;
  };
  // The shift is bitOf(from) written out; the call changes GCC's layout of
  // every generator.
  [[gnu::always_inline]] Origin origin(int from, int8_t piece) const {
    return {from, piece, history_[from], kCaptureTerm.value[piece], (tableFroms_ & (Bitboard(1) << (from - 1))) != 0};
  }

  // An empty target's term (row EMPTY) is 0.
  [[gnu::always_inline]] int32_t score(int from, int to, int piece) const {
    return scoreCapture(origin(from, static_cast<int8_t>(piece)), to);
  }
  // For a generator that knows its kind of move: a capture's target holds
  // the victim, or is empty for en passant; a quiet move's target is always
  // empty.
  [[gnu::always_inline]] int32_t scoreCapture(const Origin& o, int to) const {
    return tableScore(o, to, o.terms[board_->mailbox[static_cast<uint8_t>(to)]]);
  }
  [[gnu::always_inline]] int32_t scoreQuiet(const Origin& o, int to) const { return tableScore(o, to, 0); }

 private:
  // The capture term is added before the test, so that the sum need not
  // wait in memory across the rare call.
  [[gnu::always_inline]] int32_t tableScore(const Origin& o, int to, int32_t term) const {
    int32_t s = o.history[to] + term;
    // Most moves start from no table move's square: one test skips the five.
    if (o.tabled) {
      if (Reads == TableReads::kOnMatch) return s + tableTermsRead(o.from, to);
      const int move = pair(o.from, to);
      if (move == killer1_) s += kKillerBonus;
      if (move == killer2_) s += kKillerBonus;
      if (move == killer3_) s += kKillerBonus;
      if (move == hash_) s += kHashMoveBonus;
      if (move == iid_) s += kReducedDepthMoveBonus;
    }
    return s;
  }

  // Out of the loops' way, so that they keep their registers.
  [[gnu::noinline]] int32_t tableTermsRead(int from, int to) const {
    const OrderingTables* t = tables_;
    const int p = ply_, move = pair(from, to);
    int32_t s = 0;
    if (move == pair(t->killer1From[p], t->killer1To[p])) s += kKillerBonus;
    if (move == pair(t->killer2From[p], t->killer2To[p])) s += kKillerBonus;
    if (move == pair(t->killer3From[p], t->killer3To[p])) s += kKillerBonus;
    if (move == pair(t->hashMoveFrom, t->hashMoveTo)) s += kHashMoveBonus;
    if (move == pair(t->iidMoveFrom, t->iidMoveTo)) s += kReducedDepthMoveBonus;
    return s;
  }

  // One number per (from, to) pair of bytes, so that a table move is one
  // comparison; the search's -1 markers never match a real square pair.
  static constexpr int pair(int from, int to) { return from * 256 + to; }

  const BitBoard* board_;
  // All zeros (kNoHistory) when the tables are left out: everywhere outside
  // a search (the input thread lists moves while a search may be writing its
  // tables). A table of zeros spares every move a test.
  const int32_t (*history_)[120];
  // The five table moves as pairs (read at once), or the tables and ply to
  // read them from (on a match); the squares they start from.
  int killer1_ = 0, killer2_ = 0, killer3_ = 0, hash_ = 0, iid_ = 0;
  const OrderingTables* tables_ = nullptr;
  int ply_ = 0;
  Bitboard tableFroms_ = 0;
};

#endif
