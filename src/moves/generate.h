// Pieces shared by the capture and non-capture generators. The generators
// are written once for any sink: a scored move list (genCaps, genNonCaps),
// the search's scored records (genCapsInto, genNonCapsInto), a flat buffer
// that getLegalMoves filters before it allocates anything, and one for the
// legal-move counts (countLegalMoves), which keeps only the moves to test.
#ifndef QUORVATH_GENERATE_H
#define QUORVATH_GENERATE_H

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "moves/movelist.h"
#include "moves/ordering.h"
#include "moves/rays.h"
#include "moves/scoredmoves.h"
#include "moves/sides.h"

// Every generated move goes into a list, scored for the search's ordering.
// The sink is a local of genCaps or genNonCaps with the generator inlined,
// so that the head, the count and the best node with its score stay in
// registers; the list object takes them at the end. Captures says which
// generator pushes, so that no score tests for a victim.
template <bool Captures>
struct ListSink {
  BitBoard* board;
  MoveScorer<Captures ? TableReads::kOnMatch : TableReads::kAtOnce> scorer;
  MoveNode* head = nullptr;
  // Until the first push, a stand-in scored below any move, so that the
  // best score is read from the best node and not kept apart.
  MoveNode* best = &noBest;
  int count = 0;

  using Scorer = MoveScorer<Captures ? TableReads::kOnMatch : TableReads::kAtOnce>;
  using Origin = typename Scorer::Origin;
  static constexpr bool kCountsSets = false;

  ListSink(BitBoard* b, const OrderingTables* tables, int ply) : board(b), scorer(tables, ply, b) {}
  // For a piece with several targets: what they share is looked up once.
  [[gnu::always_inline]] Origin origin(int from, int8_t piece) const { return scorer.origin(from, piece); }
  [[gnu::always_inline]] void add(int from, int to, int8_t piece, int8_t promotion = 0, int8_t victim = 0) {
    add(origin(from, piece), to, promotion, victim);
  }
  // Inlined into every generator loop: a call per move costs more than the push.
  [[gnu::always_inline]] void add(const Origin& o, int to, int8_t promotion = 0, int8_t victim = 0) {
    Move* move = new Move(static_cast<int8_t>(o.from), static_cast<int8_t>(to), promotion, victim, o.piece);
    const int32_t score = Captures ? scorer.scoreCapture(o, to) : scorer.scoreQuiet(o, to);
    MoveNode* node = new MoveNode;
    node->score = score;
    node->move = move;
    node->next = head;
    // A node pushed later stands nearer the head, so it wins ties. Selects,
    // not a branch: which push is best is data the predictor cannot learn.
    best = score >= best->score ? node : best;
    head = node;
    ++count;
  }
  MoveList* list() const { return new MoveList(head, static_cast<int16_t>(count), count ? best : nullptr); }

  // Never written: every score beats it.
  static inline MoveNode noBest{INT32_MIN, nullptr, nullptr};
};

// The list of one generator's moves: generate runs inlined, with the sink
// in this frame.
template <bool Captures, class Generate>
[[gnu::always_inline]] inline MoveList* buildList(BitBoard* board, const OrderingTables* tables, int ply,
                                                  Generate generate) {
  ListSink<Captures> sink(board, tables, ply);
  generate(sink);
  return sink.list();
}

// The same pushes and scores into a ScoredMoves, for the search: a packed
// record and a score per move, no allocation, and the first pick the one
// ListSink tracks.
template <bool Captures>
struct ArraySink {
  using Scorer = MoveScorer<Captures ? TableReads::kOnMatch : TableReads::kAtOnce>;
  // The scorer's share and the record's bytes for square and piece, which
  // every target of the piece shares.
  struct Origin {
    typename Scorer::Origin scored;
    uint64_t head;
  };
  static constexpr bool kCountsSets = false;
  BitBoard* board;
  Scorer scorer;
  ScoredMoves& out;
  // As wide as an address, so that indexing the records needs no widening.
  std::ptrdiff_t count = 0;

  ArraySink(BitBoard* b, const OrderingTables* tables, int ply, ScoredMoves& o)
      : board(b), scorer(tables, ply, b), out(o) {}
  [[gnu::always_inline]] Origin origin(int from, int8_t piece) const {
    return {scorer.origin(from, piece), Move::packed(static_cast<int8_t>(from), 0, 0, 0, piece)};
  }
  [[gnu::always_inline]] void add(int from, int to, int8_t piece, int8_t promotion = 0, int8_t victim = 0) {
    add(origin(from, piece), to, promotion, victim);
  }
  [[gnu::always_inline]] void add(const Origin& o, int to, int8_t promotion = 0, int8_t victim = 0) {
    const int32_t score = Captures ? scorer.scoreCapture(o.scored, to) : scorer.scoreQuiet(o.scored, to);
    out.moves[count] = o.head | Move::packed(0, static_cast<int8_t>(to), promotion, victim, 0);
    out.scores[count] = score;
    ++count;
  }
  // The padding of the last group of four (four slots from the end, which
  // the scores' spare room always holds), the count and the first pick:
  // found over the scores once, which costs less than a compare per push
  // and keeps two registers free for the generator.
  void finish() {
    int32_t* const pad = out.scores + count;
    for (int i = 0; i < 4; ++i) pad[i] = ScoredMoves::kTaken;
    out.count = static_cast<int>(count);
    // None (-1) for an empty list, the only slot for a single move.
    out.best = count > 1 ? out.lastBest(static_cast<int>(count)) : static_cast<int>(count) - 1;
  }
};

template <bool Captures, class Generate>
[[gnu::always_inline]] inline void buildArray(BitBoard* board, const OrderingTables* tables, int ply, ScoredMoves& out,
                                              Generate generate) {
  ArraySink<Captures> sink(board, tables, ply, out);
  generate(sink);
  sink.finish();
}

#ifdef QUORVATH_CHECK_BOARD
// The packed records against the list the plain generator builds for the
// same node: the same moves and scores (the list's head is the last record)
// and the same first pick. The list is deleted.
inline void assertSameAsList(const ScoredMoves& out, MoveList* list) {
  assert(list->count == out.count);
  int i = out.count;
  for (MoveNode* n = list->head; n; n = n->next) {
    --i;
    uint64_t head;
    std::memcpy(&head, static_cast<const void*>(n->move), sizeof head);
    assert(i >= 0 && head == out.moves[i] && n->score == out.scores[i]);
    assert((n == list->best) == (i == out.best));
  }
  for (int k = out.count; k < ((out.count + 3) & ~3); ++k) assert(out.scores[k] == ScoredMoves::kTaken);
  delete list;
}
#endif

// 16-bit fields: byte-sized stores could alias the buffer's count and make
// the compiler reload it after every move.
struct CompactMove {
  int16_t from, to, promotion, victim, piece;
};

// The flat sinks keep a move's square and piece only: an origin is the pair.
template <class Sink>
struct PlainOrigins {
  struct Origin {
    int from;
    int8_t piece;
  };
  static Origin origin(int from, int8_t piece) { return {from, piece}; }
  // Whether a piece's targets can be taken as a set (countSet) instead of
  // move by move.
  static constexpr bool kCountsSets = false;
  void add(const Origin& o, int to) { static_cast<Sink*>(this)->add(o.from, to, o.piece); }
};

// Room for every move of any set-up position: n pieces of one colour reach
// at most min(27, 64 - n) squares each, which never adds up to 1000.
struct BufferSink : PlainOrigins<BufferSink> {
  using PlainOrigins::add;
  static constexpr int kCapacity = 1024;
  BitBoard* board;
  int count = 0;
  CompactMove moves[kCapacity];

  explicit BufferSink(BitBoard* b) : board(b) {}
  void add(int from, int to, int8_t piece, int8_t promotion = 0, int8_t victim = 0) {
    moves[count++] = {static_cast<int16_t>(from), static_cast<int16_t>(to), promotion, victim, piece};
  }
};

// For counting legal moves: a move that needs no legality test is only
// counted, the others are kept for the test. Such a move is no king move and
// no en-passant capture, and its piece stands on none of the doubtful
// squares (the pinned pieces, or every square when the king is in check).
struct CountingSink : PlainOrigins<CountingSink> {
  using PlainOrigins::add;
  BitBoard* board;
  Bitboard doubtful;
  int8_t ownKing;
  int untested = 0;
  int count = 0;
  CompactMove moves[BufferSink::kCapacity];

  static constexpr bool kCountsSets = true;

  CountingSink(BitBoard* b, Bitboard d, int8_t k) : board(b), doubtful(d), ownKing(k) {}
  // A piece whose moves need no test has them counted at once; true when
  // it has. En passant never comes this way.
  bool countSet(const Origin& o, Bitboard targets) {
    if (o.piece == ownKing || (doubtful & bitOf(o.from))) return false;
    untested += BitBoard::popCount(targets);
    return true;
  }
  void add(int from, int to, int8_t piece, int8_t promotion = 0, int8_t victim = 0) {
    if (piece != ownKing && victim == 0 && !(doubtful & bitOf(from))) {
      ++untested;
      return;
    }
    moves[count++] = {static_cast<int16_t>(from), static_cast<int16_t>(to), promotion, victim, piece};
  }
};

// Queen, rook, knight, bishop: the order promotions are pushed in.
template <int Colour, class Sink>
[[gnu::always_inline]] inline void addPromotions(Sink& sink, int from, int to) {
  using A = Army<Colour>;
  sink.add(from, to, A::PAWN, A::QUEEN);
  sink.add(from, to, A::PAWN, A::ROOK);
  sink.add(from, to, A::PAWN, A::KNIGHT);
  sink.add(from, to, A::PAWN, A::BISHOP);
}

// One piece's moves to a set of targets, in scan order.
template <class Sink>
[[gnu::always_inline]] inline void addTargets(Sink& sink, int from, int8_t piece, Bitboard targets) {
  if (!targets) return;
  const auto origin = sink.origin(from, piece);
  if constexpr (Sink::kCountsSets) {
    if (sink.countSet(origin, targets)) return;
  }
  forEachSquare(targets, [&](int to) QUORVATH_INLINE { sink.add(origin, to); });
}

// A generator for the side to move: Kind::run<Colour>, inlined into the
// list and array builders as well as into the flat sinks' instances.
template <class Kind, class Sink>
[[gnu::always_inline]] inline void forSideToMove(Sink& sink) {
  if (sink.board->sideToMove == WHITE)
    Kind::template run<WHITE>(sink);
  else
    Kind::template run<BLACK>(sink);
}

template <class Sink>
void generateCaptures(Sink& sink);
template <class Sink>
void generateNonCaptures(Sink& sink);

#endif
