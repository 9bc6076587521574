// Pseudo-legal moves that capture nothing, in the fixed order: knights,
// king, pawns, rooks and queens, bishops and queens, then castling.
#if defined(__LZCNT__)
#include <immintrin.h>
#endif

#include "moves/generate.h"
#include "moves/rules.h"
#include "moves/slidertable.h"

namespace {
template <int Colour, class Sink>
[[gnu::always_inline]] inline void pawnAdvances(Sink& sink, Bitboard empty) {
  using A = Army<Colour>;
  constexpr int step = Colour == WHITE ? 8 : -8;
  // Pawns whose next square is taken have nothing to add; the walk skips them.
  Bitboard movers = A::pawns(sink.board) & (Colour == WHITE ? empty >> 8 : empty << 8);
  forEachSquare(movers, [&](int from) QUORVATH_INLINE {
    Bitboard bit = bitOf(from);
    if (Colour == WHITE ? from > 48 : from < 17) {
      addPromotions<Colour>(sink, from, from + step);
      return;
    }
    sink.add(from, from + step, A::PAWN);
    bool home = Colour == WHITE ? (from >= 9 && from <= 16) : (from >= 49 && from <= 56);
    Bitboard two = Colour == WHITE ? bit << 16 : bit >> 16;
    if (home && (two & empty)) sink.add(from, from + 2 * step, A::PAWN);
  });
}

// The empty squares of a line up to its first piece, without a branch for a
// clear line. Climbing: the pieces on the ray less one have every square
// below the first piece set, and above it only pieces, which the mask of
// empty squares takes out; a clear ray gives all squares. Falling (with
// LZCNT): every square above the line's highest piece, all of them for a
// clear line; the highest piece of a falling ray is never square 64.
template <int Dir>
[[gnu::always_inline]] inline Bitboard emptyRun(int from, Bitboard occupied) {
  const Bitboard ray = kRays.ray[Dir][from], pieces = ray & occupied;
  if (ascending(Dir)) return ray & ~occupied & (pieces - 1);
#if defined(__LZCNT__)
  return ray & ~occupied & (~Bitboard(0) << ((64 - _lzcnt_u64(pieces)) & 63));
#else
  return (ray ^ kRays.ray[Dir][firstBlocker(Dir, from, occupied)]) & ~occupied;
#endif
}

// Nearest first: upwards on a climbing line, downwards on a falling one.
template <int Dir, class Sink, class Origin>
[[gnu::always_inline]] inline void addRun(Sink& sink, const Origin& origin, Bitboard run) {
  if constexpr (Sink::kCountsSets) {
    if (sink.countSet(origin, run)) return;
  }
  if (ascending(Dir)) {
    for (; run; run &= run - 1) sink.add(origin, lowSquare(run));
  } else {
    for (; run; run ^= Bitboard(1) << (63 ^ __builtin_clzll(run))) sink.add(origin, 64 - __builtin_clzll(run));
  }
}

#if defined(QUORVATH_SLIDER_TABLE)
// Every empty square along each line, nearest first, up to the first piece.
// The whole reach is one look-up by the slider's place in the scan order;
// its rays are the reach split by line, then by the slider's own square,
// which is taken (every square from it up climbs, every one below falls).
// The mailbox tells rook or bishop from queen.
template <int FirstDir, class Sink>
[[gnu::always_inline]] inline void sliderMoves(Sink& sink, Bitboard sliders, Bitboard occupied) {
  forEachScan(sliders, [&](int index) QUORVATH_INLINE {
    constexpr int kind = FirstDir / 4;
    const int from = scanSquare(index);
    const auto origin = sink.origin(from, sink.board->mailbox[from]);
    const Bitboard empty = kSliderTable.reachAt(kind, index, occupied) & ~occupied;
    const Bitboard first = empty & kLines.first[kind][from], second = empty ^ first;
    const Bitboard up = 0 - bitOf(from);
#ifdef QUORVATH_CHECK_BOARD
    assert((first & up) == emptyRun<FirstDir>(from, occupied));
    assert((first & ~up) == emptyRun<FirstDir + 1>(from, occupied));
    assert((second & up) == emptyRun<FirstDir + 2>(from, occupied));
    assert((second & ~up) == emptyRun<FirstDir + 3>(from, occupied));
#endif
    addRun<FirstDir>(sink, origin, first & up);
    addRun<FirstDir + 1>(sink, origin, first & ~up);
    addRun<FirstDir + 2>(sink, origin, second & up);
    addRun<FirstDir + 3>(sink, origin, second & ~up);
  });
}
#else
// Every empty square along each line, nearest first, up to the first piece.
template <int FirstDir, class Sink>
[[gnu::always_inline]] inline void sliderMoves(Sink& sink, Bitboard sliders, Bitboard occupied) {
  forEachSquare(sliders, [&](int from) QUORVATH_INLINE {
    const auto origin = sink.origin(from, sink.board->mailbox[from]);
    addRun<FirstDir>(sink, origin, emptyRun<FirstDir>(from, occupied));
    addRun<FirstDir + 1>(sink, origin, emptyRun<FirstDir + 1>(from, occupied));
    addRun<FirstDir + 2>(sink, origin, emptyRun<FirstDir + 2>(from, occupied));
    addRun<FirstDir + 3>(sink, origin, emptyRun<FirstDir + 3>(from, occupied));
  });
}
#endif

// King on e, rook in the corner, the right kept, the squares between empty,
// and neither the king's square nor the two it crosses attacked. The knight's
// square next to the queen's rook must be empty but may be attacked.
template <int Colour, class Sink>
[[gnu::always_inline]] inline void castling(Sink& sink) {
  using A = Army<Colour>;
  BitBoard* b = sink.board;
  const int base = Colour == WHITE ? 0 : 56;
  const int e = base + 5, c = base + 3, d = base + 4, f = base + 6, g = base + 7;
  const char side = static_cast<char>(Colour);
  Bitboard occupied = b->whitePieces | b->blackPieces;
  if (!(A::king(b) & bitOf(e))) return;
  bool shortRight = Colour == WHITE ? b->whiteShortCastle : b->blackShortCastle;
  bool longRight = Colour == WHITE ? b->whiteLongCastle : b->blackLongCastle;
  if (shortRight && (A::rooks(b) & bitOf(base + 8)) && !(occupied & (bitOf(f) | bitOf(g))) &&
      !attacked(b, side, e) && !attacked(b, side, f) && !attacked(b, side, g))
    sink.add(e, g, A::KING);
  if (longRight && (A::rooks(b) & bitOf(base + 1)) &&
      !(occupied & (bitOf(d) | bitOf(c) | bitOf(base + 2))) && !attacked(b, side, e) &&
      !attacked(b, side, d) && !attacked(b, side, c))
    sink.add(e, c, A::KING);
}

template <int Colour, class Sink>
[[gnu::always_inline]] inline void nonCaptures(Sink& sink) {
  using A = Army<Colour>;
  const BitBoard* b = sink.board;
  Bitboard occupied = b->whitePieces | b->blackPieces;
  Bitboard empty = ~occupied;
  forEachScan(A::knights(b), [&](int index) QUORVATH_INLINE {
    const Bitboard targets = kKnightByScan.targets[index] & empty;
#ifdef QUORVATH_CHECK_BOARD
    assert(targets == (b->knightAttacks[scanSquare(index)] & empty));
#endif
    addTargets(sink, scanSquare(index), A::KNIGHT, targets);
  });
  int king = A::kingSquare(b);
  if (onBoard(king)) addTargets(sink, king, A::KING, b->kingAttacks[king] & empty);
  pawnAdvances<Colour>(sink, empty);
  const Bitboard queens = A::queens(b);
  sliderMoves<EAST>(sink, A::rooks(b) | queens, occupied);
  sliderMoves<NORTH_EAST>(sink, A::bishops(b) | queens, occupied);
  castling<Colour>(sink);
}

// The quiet moves of either colour, for forSideToMove.
struct QuietGen {
  template <int Colour, class Sink>
  [[gnu::always_inline]] static void run(Sink& sink) {
    nonCaptures<Colour>(sink);
  }
};
}  // namespace

template <class Sink>
void generateNonCaptures(Sink& sink) {
  forSideToMove<QuietGen>(sink);
}

template void generateNonCaptures<BufferSink>(BufferSink&);
template void generateNonCaptures<CountingSink>(CountingSink&);

MoveList* genNonCaps(BitBoard* board, const OrderingTables* tables, int ply) {
  return buildList<false>(board, tables, ply,
                          [](ListSink<false>& sink) QUORVATH_INLINE { forSideToMove<QuietGen>(sink); });
}

// Out of line: inlined into the search node, its registers crowd out the
// move loop's.
[[gnu::noinline]] void genNonCapsInto(BitBoard* board, const OrderingTables* tables, int ply, ScoredMoves& out) {
  buildArray<false>(board, tables, ply, out,
                    [](ArraySink<false>& sink) QUORVATH_INLINE { forSideToMove<QuietGen>(sink); });
#ifdef QUORVATH_CHECK_BOARD
  assertSameAsList(out, genNonCaps(board, tables, ply));
#endif
}
