// Positional terms of kings and pieces: squares, trapped rooks, castling and
// pawn shields, development, rooks on the seventh and files without pawns.
#include <emmintrin.h>

#include <array>
#include <cstddef>

#include "board/evaltables.h"
#include "eval/evalterms.h"

namespace {
const Bitboard kRank1 = 0xFFULL;
const Bitboard kRank2 = kRank1 << 8;
const Bitboard kRank7 = kRank1 << 48;
const Bitboard kRank8 = kRank1 << 56;

// The weights of the piece terms, each in one place.
const int kCastlingRight = 5;      // each right still held
const int kShieldPawn = 3;         // each pawn before a castled king
const int kMinorsAtHome = 25;      // minors at home while the queen has left
const int kMinorAtHome = 5;        // each minor still at home
const int kBlockedCentrePawn = 30; // a d- or e-pawn at home, blocked
const int kRookOnSeventh = 15;
const int kKingBesideOpenFile = 6; // each pawnless file at or beside the king
const int kHeavyMajority = 12;     // more heavy pieces on a pawnless file

// A rook in the corner, walled in by its own king (which can no longer castle
// past it) and its own pawn in front.
const int kTrappedRook = 150;
struct Trap {
  Bitboard king;
  Bitboard pawns;
};

constexpr std::array<Trap, 65> makeTraps() {
  std::array<Trap, 65> t{};
  t[A1] = {bitOf(B1) | bitOf(C1) | bitOf(D1), bitOf(A2) | bitOf(A3) | bitOf(A4)};
  t[B1] = {bitOf(C1) | bitOf(D1), bitOf(B2) | bitOf(B3) | bitOf(B4)};
  t[C1] = {bitOf(D1), bitOf(C2) | bitOf(C3) | bitOf(C4)};
  t[G1] = {bitOf(F1), bitOf(G2) | bitOf(G3) | bitOf(G4)};
  t[H1] = {bitOf(F1) | bitOf(G1), bitOf(H2) | bitOf(H3) | bitOf(H4)};
  t[A8] = {bitOf(B8) | bitOf(C8) | bitOf(D8), bitOf(A7) | bitOf(A6) | bitOf(A5)};
  t[B8] = {bitOf(C8) | bitOf(D8), bitOf(B7) | bitOf(B6) | bitOf(B5)};
  t[C8] = {bitOf(D8), bitOf(C7) | bitOf(C6) | bitOf(C5)};
  t[G8] = {bitOf(F8), bitOf(G7) | bitOf(G6) | bitOf(G5)};
  t[H8] = {bitOf(F8) | bitOf(G8), bitOf(H7) | bitOf(H6) | bitOf(H5)};
  return t;
}
constexpr std::array<Trap, 65> kTraps = makeTraps();

// The same traps by back-rank bytes: for the kings on a back rank, the rooks
// of that rank they wall in; the traps of ranks 1 and 8 are mirror images.
constexpr std::array<uint8_t, 256> makeTrapRooks() {
  std::array<uint8_t, 256> rooks{};
  for (int kings = 0; kings < 256; ++kings)
    for (int file = 0; file < 8; ++file)
      if (kTraps[A1 + file].king & static_cast<Bitboard>(kings)) rooks[kings] |= static_cast<uint8_t>(1 << file);
  return rooks;
}
constexpr std::array<uint8_t, 256> kTrapRooks = makeTrapRooks();

// Every trap's pawns are the three squares before its rook: the back-rank
// squares with an own pawn there, for ranks 1 and 8.
inline unsigned pawnBeforeRank1(Bitboard pawns) { return static_cast<uint8_t>((pawns | pawns >> 8 | pawns >> 16) >> 8); }
inline unsigned pawnBeforeRank8(Bitboard pawns) { return static_cast<uint8_t>((pawns | pawns << 8 | pawns << 16) >> 48); }

// The rooks that some king of the set walls in, by rank: rank 1 in the low
// byte, rank 8 in the next.
inline unsigned walledRooks(Bitboard rooks, Bitboard king) {
  return (kTrapRooks[king & 0xFF] & rooks) | (kTrapRooks[king >> 56] & rooks >> 56) << 8;
}

// And a king on none of the squares that wall a rook in traps none.
constexpr Bitboard makeTrapKings() {
  Bitboard squares = 0;
  for (int s = 1; s <= 64; ++s) squares |= kTraps[s].king;
  return squares;
}
constexpr Bitboard kTrapKings = makeTrapKings();

int trappedRooks(Bitboard rooks, Bitboard king, Bitboard pawns) {
  if (!(king & kTrapKings)) return 0;
  const unsigned walled = walledRooks(rooks, king);
  if (!walled) return 0;
  const unsigned before = pawnBeforeRank1(pawns) | pawnBeforeRank8(pawns) << 8;
  return -kTrappedRook * __builtin_popcount(walled & before);
}

#ifdef QUORVATH_CHECK_BOARD
// The plain way, square by square, that the masks above must agree with.
int trappedRooksSquareBySquare(Bitboard rooks, Bitboard king, Bitboard pawns) {
  int sum = 0;
  for (; rooks; rooks &= rooks - 1) {
    const int s = lowSquare(rooks);
    if ((king & kTraps[s].king) && (pawns & kTraps[s].pawns)) sum -= kTrappedRook;
  }
  return sum;
}
#endif

// Kings by their tables and trapped rooks; the other pieces' squares come
// from the board's running placement sum. Most boards wall in no rook.
int placement(const BitBoard& b, bool endgame) {
  const auto& whiteKings = endgame ? kingEndgameTable : whiteKingTable;
  const auto& blackKings = endgame ? kingEndgameTable : blackKingTable;
  int sum = whiteKings[b.whiteKingSquare] - blackKings[b.blackKingSquare] + b.placementSum +
            trappedRooks(b.whiteRooks, b.whiteKing, b.whitePawns) -
            trappedRooks(b.blackRooks, b.blackKing, b.blackPawns);
#ifdef QUORVATH_CHECK_BOARD
  assert(sum == whiteKings[b.whiteKingSquare] - blackKings[b.blackKingSquare] + b.placementSum +
                    trappedRooksSquareBySquare(b.whiteRooks, b.whiteKing, b.whitePawns) -
                    trappedRooksSquareBySquare(b.blackRooks, b.blackKing, b.blackPawns));
#endif
  return sum;
}

// The shield before castled kings, by back-rank bytes alike for both sides:
// the f-, g- and h-pawns for a king on f, g or h, the a- to d-pawns for a
// king on a, b or c. The two are disjoint, so one count serves both wings.
constexpr std::array<uint8_t, 256> makeShields() {
  std::array<uint8_t, 256> shields{};
  for (int kings = 0; kings < 256; ++kings)
    shields[kings] = static_cast<uint8_t>((kings & 0xE0 ? 0xE0 : 0) | (kings & 0x07 ? 0x0F : 0));
  return shields;
}
constexpr std::array<uint8_t, 256> kShields = makeShields();

// Keeping a castling right is worth a little; a castled king wants its pawns.
int castlingAndShields(const BitBoard& b) {
  const int rights = (b.whiteShortCastle != 0) + (b.whiteLongCastle != 0) - (b.blackShortCastle != 0) -
                     (b.blackLongCastle != 0);
  const Bitboard whiteShield = Bitboard{kShields[b.whiteKing & 0xFF]} << 8;
  const Bitboard blackShield = Bitboard{kShields[b.blackKing >> 56]} << 48;
#ifdef QUORVATH_CHECK_BOARD
  const Bitboard shortKing = bitOf(F1) | bitOf(G1) | bitOf(H1);
  const Bitboard shortShield = bitOf(F2) | bitOf(G2) | bitOf(H2);
  const Bitboard longKing = bitOf(A1) | bitOf(B1) | bitOf(C1);
  const Bitboard longShield = bitOf(A2) | bitOf(B2) | bitOf(C2) | bitOf(D2);
  assert(whiteShield == ((b.whiteKing & shortKing ? shortShield : 0) | (b.whiteKing & longKing ? longShield : 0)));
  assert(blackShield == ((b.blackKing & shortKing << 56 ? shortShield << 40 : 0) |
                         (b.blackKing & longKing << 56 ? longShield << 40 : 0)));
#endif
  return kCastlingRight * rights +
         kShieldPawn * (BitBoard::popCount(b.whitePawns & whiteShield) - BitBoard::popCount(b.blackPawns & blackShield));
}

// What the minors at home cost a side, by the back-rank byte of its minors
// (low 8 bits of the index) and whether its queen is still there (bit 8).
constexpr std::array<int8_t, 512> makeHomeMinors() {
  std::array<int8_t, 512> cost{};
  for (int minors = 0; minors < 256; ++minors) {
    const int each = kMinorAtHome * __builtin_popcount(static_cast<unsigned>(minors));
    cost[minors] = static_cast<int8_t>(each + (minors ? kMinorsAtHome : 0));
    cost[256 + minors] = static_cast<int8_t>(each);
  }
  return cost;
}
constexpr std::array<int8_t, 512> kHomeMinors = makeHomeMinors();

inline int homeMinors(Bitboard minorsRank, Bitboard queensRank) {
  return kHomeMinors[minorsRank | (queensRank != 0) << 8];
}

// Minor pieces still at home, and centre pawns that cannot advance.
int development(const BitBoard& b) {
  int i = homeMinors(((b.blackBishops | b.blackKnights) & kRank8) >> 56, b.blackQueens >> 56) -
          homeMinors((b.whiteBishops | b.whiteKnights) & kRank1, b.whiteQueens & kRank1);
#ifdef QUORVATH_CHECK_BOARD
  const Bitboard home = (b.whiteBishops | b.whiteKnights) & kRank1;
  const Bitboard away = (b.blackBishops | b.blackKnights) & kRank8;
  assert(i == kMinorAtHome * (BitBoard::popCount(away) - BitBoard::popCount(home)) +
                  (away && !(b.blackQueens & kRank8) ? kMinorsAtHome : 0) -
                  (home && !(b.whiteQueens & kRank1) ? kMinorsAtHome : 0));
#endif

  // A d- or e-pawn on its home square with the square in front taken.
  const Bitboard occupied = b.whitePieces | b.blackPieces;
  const Bitboard whiteBlocked = b.whitePawns & (bitOf(D2) | bitOf(E2)) & (occupied >> 8);
  const Bitboard blackBlocked = b.blackPawns & (bitOf(D7) | bitOf(E7)) & (occupied << 8);
  return i + kBlockedCentrePawn * (BitBoard::popCount(blackBlocked) - BitBoard::popCount(whiteBlocked));
}

// Counted once, however many rooks share the rank.
int rooksOnSeventh(const BitBoard& b) {
  int w = 0;
  if ((b.whiteRooks & kRank7) && ((b.blackPawns & kRank7) || b.blackKingSquare > 48)) w += kRookOnSeventh;
  if ((b.blackRooks & kRank2) && ((b.whitePawns & kRank2) || b.whiteKingSquare < 17)) w -= kRookOnSeventh;
  return w;
}

// The file masks the file terms need, folded two boards at a time in vector
// lanes. Bytes: 0 white pawns, 1 black pawns, 2 white king, 3 black king,
// 4 white rooks and queens, 6 black ones (5 and 7 hold nothing useful).
static_assert(offsetof(BitBoard, blackKing) == offsetof(BitBoard, whiteKing) + 8 &&
                  offsetof(BitBoard, blackQueens) == offsetof(BitBoard, whiteQueens) + 8 &&
                  offsetof(BitBoard, blackRooks) == offsetof(BitBoard, whiteRooks) + 8 &&
                  offsetof(BitBoard, blackPawns) == offsetof(BitBoard, whitePawns) + 8,
              "each white board is followed by its black one");
inline __m128i pairFrom(const Bitboard& white) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(&white)); }
// Each 64-bit lane ORed into its low 32 bits.
inline __m128i foldHalves(__m128i v) { return _mm_or_si128(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 3, 1, 1))); }
// Each 32-bit lane ORed into its low byte, the rest cleared.
inline __m128i foldToBytes(__m128i v) {
  v = _mm_or_si128(v, _mm_srli_epi32(v, 16));
  v = _mm_or_si128(v, _mm_srli_epi32(v, 8));
  return _mm_and_si128(v, _mm_set1_epi32(0xFF));
}
uint64_t fileBytes(const BitBoard& b) {
  const __m128i pawns = foldHalves(pairFrom(b.whitePawns));
  const __m128i kings = foldHalves(pairFrom(b.whiteKing));
  const __m128i heavy = foldHalves(_mm_or_si128(pairFrom(b.whiteRooks), pairFrom(b.whiteQueens)));
  const __m128i men = _mm_castps_si128(
      _mm_shuffle_ps(_mm_castsi128_ps(pawns), _mm_castsi128_ps(kings), _MM_SHUFFLE(2, 0, 2, 0)));
  const __m128i words = _mm_packs_epi32(foldToBytes(men), foldToBytes(heavy));
  const uint64_t files = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_packus_epi16(words, words)));
#ifdef QUORVATH_CHECK_BOARD
  assert((files & 0xFFFFFFFF) == (filesOf(b.whitePawns) | filesOf(b.blackPawns) << 8 |
                                  filesOf(b.whiteKing) << 16 | static_cast<unsigned>(filesOf(b.blackKing)) << 24));
  assert(((files >> 32) & 0xFF) == filesOf(b.whiteRooks | b.whiteQueens));
  assert(((files >> 48) & 0xFF) == filesOf(b.blackRooks | b.blackQueens));
#endif
  return files;
}

// Half-open and open files: whoever has more heavy pieces there profits, and
// a king beside such a file is exposed. Each file counts once for every side
// without a pawn on it; only files holding heavy pieces can have a majority.
int filesWithoutPawns(const BitBoard& b) {
  const uint64_t masks = fileBytes(b);
  // White's files in the low byte, black's in the next, for pawns and kings.
  const unsigned noPawns = ~static_cast<unsigned>(masks) & 0xFFFF;
  const unsigned kingFiles = static_cast<unsigned>(masks >> 16) & 0xFFFF;
  const unsigned exposed = noPawns & (kingFiles | (kingFiles << 1 & 0xFEFE) | (kingFiles >> 1 & 0x7F7F));
  const int kings = kKingBesideOpenFile * (__builtin_popcount(exposed >> 8) - __builtin_popcount(exposed & 0xFF));
  const unsigned noWhite = noPawns & 0xFF;
  const unsigned noBlack = noPawns >> 8;
  const Bitboard whiteHeavy = b.whiteRooks | b.whiteQueens;
  const Bitboard blackHeavy = b.blackRooks | b.blackQueens;
  const unsigned whiteFiles = static_cast<unsigned>(masks >> 32) & 0xFF;
  const unsigned blackFiles = static_cast<unsigned>(masks >> 48) & 0xFF;
  // With at most one heavy piece of a side on any file, a majority is a file
  // that only one side holds: counted with masks instead of file by file.
  if (__builtin_popcount(whiteFiles) == BitBoard::popCount(whiteHeavy) &&
      __builtin_popcount(blackFiles) == BitBoard::popCount(blackHeavy)) {
    const unsigned whiteOnly = whiteFiles & ~blackFiles;
    const unsigned blackOnly = blackFiles & ~whiteFiles;
    return kings + kHeavyMajority * (__builtin_popcount(whiteOnly & noWhite) + __builtin_popcount(whiteOnly & noBlack) -
                         __builtin_popcount(blackOnly & noWhite) - __builtin_popcount(blackOnly & noBlack));
  }
  int w = kings;
  for (unsigned files = (whiteFiles | blackFiles) & (noWhite | noBlack); files; files &= files - 1) {
    const int f0 = __builtin_ctz(files);
    const Bitboard file = kFileA << f0;
    const int white = BitBoard::popCount(whiteHeavy & file);
    const int black = BitBoard::popCount(blackHeavy & file);
    const int majority = white > black ? kHeavyMajority : (white < black ? -kHeavyMajority : 0);
    w += majority * static_cast<int>(((noWhite >> f0) & 1) + ((noBlack >> f0) & 1));
  }
  return w;
}
}  // namespace

int pieceTerms(const BitBoard& b, bool endgame) {
  return placement(b, endgame) + castlingAndShields(b);
}

int middlegameTerms(const BitBoard& b) {
  const int opening = b.plyCount < 30 ? development(b) : 0;
  return opening + rooksOnSeventh(b) + filesWithoutPawns(b);
}
