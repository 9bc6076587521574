// Pseudo-legal captures, capturing promotions and en passant, pushed in the
// fixed order that later decides node counts: knights, king, pawns, en
// passant, rooks and queens along lines, bishops and queens along diagonals.
#if defined(__LZCNT__)
#include <immintrin.h>
#endif

#include "moves/generate.h"
#include "moves/rules.h"
#include "moves/slidertable.h"

namespace {
template <int Colour, class Sink>
[[gnu::always_inline]] inline void pawnCaptures(Sink& sink, Bitboard enemy) {
  using A = Army<Colour>;
  const BitBoard* b = sink.board;
  // White captures towards +9 then +7, black towards -9 then -7.
  constexpr int first = Colour == WHITE ? 9 : -9, second = Colour == WHITE ? 7 : -7;
  // Only pawns with something to take are visited; the walk keeps their order.
  Bitboard takers = Colour == WHITE ? ((enemy & ~kFileA) >> 9) | ((enemy & ~kFileH) >> 7)
                                    : ((enemy & ~kFileH) << 9) | ((enemy & ~kFileA) << 7);
  forEachSquare(A::pawns(b) & takers, [&](int from) QUORVATH_INLINE {
    Bitboard bit = bitOf(from);
    Bitboard right = Colour == WHITE ? (bit << 9) & ~kFileA : (bit >> 9) & ~kFileH;
    Bitboard left = Colour == WHITE ? (bit << 7) & ~kFileH : (bit >> 7) & ~kFileA;
    bool promotes = Colour == WHITE ? from > 48 : from < 17;
    if (right & enemy) {
      if (promotes)
        addPromotions<Colour>(sink, from, from + first);
      else
        sink.add(from, from + first, A::PAWN);
    }
    if (left & enemy) {
      if (promotes)
        addPromotions<Colour>(sink, from, from + second);
      else
        sink.add(from, from + second, A::PAWN);
    }
  });
}

// The board's en-passant square holds the pawn that has just advanced two
// squares; the capturing pawn lands behind it.
template <int Colour, class Sink>
[[gnu::always_inline]] inline void enPassant(Sink& sink) {
  using A = Army<Colour>;
  int t = sink.board->enPassantSquare;
  if (!onBoard(t)) return;
  int behind = Colour == WHITE ? t + 8 : t - 8;
  Bitboard pawns = A::pawns(sink.board);
  int file = (t - 1) % 8;
  if (file != 7 && (pawns & bitOf(t + 1))) sink.add(t + 1, behind, A::PAWN, 0, static_cast<int8_t>(t));
  if (file != 0 && (pawns & bitOf(t - 1))) sink.add(t - 1, behind, A::PAWN, 0, static_cast<int8_t>(t));
}

// The nearest piece of a line as a single bit: lowest for a line that
// climbs, highest for one that falls; no bit for an empty line.
inline Bitboard nearestUp(Bitboard line) { return line & (0 - line); }
#if defined(__LZCNT__)
// LZCNT gives 64 for an empty line, which the shift takes as 0: the top bit,
// which the mask then clears.
inline Bitboard nearestDown(Bitboard line) { return (Bitboard(1) << 63 >> (_lzcnt_u64(line) & 63)) & line; }
#else
inline Bitboard nearestDown(Bitboard line) { return (Bitboard(1) << (63 ^ __builtin_clzll(line | 1))) & line; }
#endif

// One capture at most per line: the first piece met, when it is an enemy.
// The plain way: the four nearest pieces, found without branching.
template <int FirstDir>
[[gnu::always_inline]] inline void nearestEnemies(int from, Bitboard enemy, Bitboard occupied, Bitboard (&found)[4]) {
  static_assert(ascending(FirstDir) && !ascending(FirstDir + 1) && ascending(FirstDir + 2) &&
                !ascending(FirstDir + 3), "lines alternate: climbing, falling, climbing, falling");
  found[0] = nearestUp(kRays.ray[FirstDir][from] & occupied) & enemy;
  found[1] = nearestDown(kRays.ray[FirstDir + 1][from] & occupied) & enemy;
  found[2] = nearestUp(kRays.ray[FirstDir + 2][from] & occupied) & enemy;
  found[3] = nearestDown(kRays.ray[FirstDir + 3][from] & occupied) & enemy;
}

#if defined(QUORVATH_SLIDER_TABLE)
// The slider's whole reach is looked up and tested against the enemy at
// once: most sliders take nothing. More than half of the diagonal visits
// find no enemy on the diagonals at all, which one test tells before the
// look-up; a rank and a file nearly always hold one.
template <int FirstDir>
[[gnu::always_inline]] inline Bitboard sliderTargets(int index, Bitboard enemy, Bitboard occupied) {
  constexpr int kind = FirstDir / 4;
  if (FirstDir != EAST && !(kSliderTable.byScan[kind].lines[index] & enemy)) return 0;
  const Bitboard targets = kSliderTable.reachAt(kind, index, occupied) & enemy;
#ifdef QUORVATH_CHECK_BOARD
  Bitboard plain[4];
  nearestEnemies<FirstDir>(scanSquare(index), enemy, occupied, plain);
  assert(targets == (plain[0] | plain[1] | plain[2] | plain[3]));
#endif
  return targets;
}
#else
// A slider with no enemy on any of its diagonals takes nothing. A rank and
// a file between them nearly always hold an enemy: for rooks and queens
// along lines the test would only cost.
template <int FirstDir>
[[gnu::always_inline]] inline Bitboard sliderTargets(int index, Bitboard enemy, Bitboard occupied) {
  const int from = scanSquare(index);
  if (FirstDir != EAST && !(kLines.lines[FirstDir / 4][from] & enemy)) return 0;
  Bitboard found[4];
  nearestEnemies<FirstDir>(from, enemy, occupied, found);
  return found[0] | found[1] | found[2] | found[3];
}
#endif

inline int highSquare(Bitboard set) { return 64 - __builtin_clzll(set); }

// A slider's captures go in the order of its four rays: the climbing and
// then the falling ray of its first line (rank, or a1-h8 diagonal), then
// those of its second. A line holds at most two targets, one a ray, so its
// targets go from the highest square down; the mailbox tells rook or
// bishop from queen.
template <int FirstDir, class Sink>
[[gnu::always_inline]] inline void pushSliderTargets(Sink& sink, int from, Bitboard targets, Bitboard enemy,
                                                     Bitboard occupied) {
  const auto origin = sink.origin(from, sink.board->mailbox[from]);
#ifdef QUORVATH_CHECK_BOARD
  // The plain way: each ray's nearest piece when it is an enemy, ray by ray.
  Bitboard plain[4];
  nearestEnemies<FirstDir>(from, enemy, occupied, plain);
  int expected[4], count = 0, pushed = 0;
  for (const Bitboard target : plain)
    if (target) expected[count++] = lowSquare(target);
  const auto push = [&](int to) {
    assert(pushed < count && expected[pushed] == to);
    ++pushed;
    sink.add(origin, to);
  };
#else
  (void)enemy, (void)occupied;
  const auto push = [&](int to) QUORVATH_INLINE { sink.add(origin, to); };
#endif
  const Bitboard first = targets & kLines.first[FirstDir / 4][from];
  for (const Bitboard line : {first, targets ^ first}) {
    if (!line) continue;
    if (line & (line - 1)) push(highSquare(line));
    push(lowSquare(line));
  }
#ifdef QUORVATH_CHECK_BOARD
  assert(pushed == count);
#endif
}

template <int FirstDir, class Sink>
[[gnu::always_inline]] inline void sliderCaptures(Sink& sink, Bitboard sliders, Bitboard enemy, Bitboard occupied) {
  forEachScan(sliders, [&](int index) QUORVATH_INLINE {
    const Bitboard targets = sliderTargets<FirstDir>(index, enemy, occupied);
    if (targets) pushSliderTargets<FirstDir>(sink, scanSquare(index), targets, enemy, occupied);
  });
}

template <int Colour, class Sink>
[[gnu::always_inline]] inline void captures(Sink& sink) {
  using A = Army<Colour>;
  const BitBoard* b = sink.board;
  Bitboard enemy = Colour == WHITE ? b->blackPieces : b->whitePieces;
  Bitboard occupied = b->whitePieces | b->blackPieces;
  forEachScan(A::knights(b), [&](int index) QUORVATH_INLINE {
    const Bitboard targets = kKnightByScan.targets[index] & enemy;
#ifdef QUORVATH_CHECK_BOARD
    assert(targets == (b->knightAttacks[scanSquare(index)] & enemy));
#endif
    if (targets) addTargets(sink, scanSquare(index), A::KNIGHT, targets);
  });
  int king = A::kingSquare(b);
  if (onBoard(king)) addTargets(sink, king, A::KING, b->kingAttacks[king] & enemy);
  pawnCaptures<Colour>(sink, enemy);
  enPassant<Colour>(sink);
  Bitboard rooks = A::rooks(b), bishops = A::bishops(b), queens = A::queens(b);
  sliderCaptures<EAST>(sink, rooks | queens, enemy, occupied);
  sliderCaptures<NORTH_EAST>(sink, bishops | queens, enemy, occupied);
}

// The captures of either colour, for forSideToMove.
struct CaptureGen {
  template <int Colour, class Sink>
  [[gnu::always_inline]] static void run(Sink& sink) {
    captures<Colour>(sink);
  }
};
}  // namespace

template <class Sink>
void generateCaptures(Sink& sink) {
  forSideToMove<CaptureGen>(sink);
}

template void generateCaptures<BufferSink>(BufferSink&);
template void generateCaptures<CountingSink>(CountingSink&);

MoveList* genCaps(BitBoard* board, const OrderingTables* tables, int ply) {
  return buildList<true>(board, tables, ply,
                          [](ListSink<true>& sink) QUORVATH_INLINE { forSideToMove<CaptureGen>(sink); });
}

void genCapsInto(BitBoard* board, const OrderingTables* tables, int ply, ScoredMoves& out) {
  buildArray<true>(board, tables, ply, out,
                    [](ArraySink<true>& sink) QUORVATH_INLINE { forSideToMove<CaptureGen>(sink); });
#ifdef QUORVATH_CHECK_BOARD
  assertSameAsList(out, genCaps(board, tables, ply));
#endif
}
