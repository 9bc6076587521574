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

// Every trap's pawns are the three squares before its rook, on ranks 2 to 4
// for a rook on rank 1 and on ranks 7 to 5 for one on rank 8: the back-rank
// squares with an own pawn there.
inline Bitboard pawnBefore(Bitboard pawns) {
  return ((pawns >> 8 | pawns >> 16 | pawns >> 24) & kRank1) | ((pawns << 8 | pawns << 16 | pawns << 24) & kRank8);
}

// The rooks walled in among those on the squares a king walls (KingSquare).
int trappedRooks(Bitboard rooks, Bitboard walls, Bitboard pawns) {
  const Bitboard walled = rooks & walls;
  if (!walled) return 0;
  return -kTrappedRook * BitBoard::popCount(walled & pawnBefore(pawns));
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

// The shield before castled kings, alike for both sides: the f-, g- and
// h-pawns for a king on f, g or h of its back rank, the a- to d-pawns for a
// king on a, b or c.
constexpr Bitboard shieldFiles(int file) { return file >= 5 ? 0xE0 : (file <= 2 ? 0x0F : 0); }

constexpr std::array<KingSquare, 65> makeKingSquares() {
  std::array<KingSquare, 65> kings{};
  for (int s = 1; s <= 64; ++s) {
    KingSquare& k = kings[s];
    const int file = (s - 1) & 7, rank = (s - 1) >> 3;
    for (int rook = 1; rook <= 64; ++rook)
      if (kTraps[rook].king & bitOf(s)) k.walls |= bitOf(rook);
    if (rank == 0) k.whiteShield = shieldFiles(file) << 8;
    if (rank == 7) k.blackShield = shieldFiles(file) << 48;
    k.files = static_cast<uint8_t>(withNeighbours(1u << file));
    k.whiteMiddle = whiteKingTable[s];
    k.blackMiddle = blackKingTable[s];
    k.endgame = kingEndgameTable[s];
  }
  return kings;
}
constexpr std::array<KingSquare, 65> kKingSquares = makeKingSquares();

// Kings by their tables and trapped rooks; the other pieces' squares come
// from the board's running placement sum. Most boards wall in no rook.
int placement(const BitBoard& b, bool endgame, const KingSquare& white, const KingSquare& black) {
  const int kings = endgame ? white.endgame - black.endgame : white.whiteMiddle - black.blackMiddle;
  int sum = kings + b.placementSum + trappedRooks(b.whiteRooks, white.walls, b.whitePawns) -
            trappedRooks(b.blackRooks, black.walls, b.blackPawns);
#ifdef QUORVATH_CHECK_BOARD
  const auto& whiteKings = endgame ? kingEndgameTable : whiteKingTable;
  const auto& blackKings = endgame ? kingEndgameTable : blackKingTable;
  assert(sum == whiteKings[b.whiteKingSquare] - blackKings[b.blackKingSquare] + b.placementSum +
                    trappedRooksSquareBySquare(b.whiteRooks, b.whiteKing, b.whitePawns) -
                    trappedRooksSquareBySquare(b.blackRooks, b.blackKing, b.blackPawns));
#endif
  return sum;
}

// Keeping a castling right is worth a little; a castled king wants its pawns.
int castlingAndShields(const BitBoard& b, const KingSquare& white, const KingSquare& black) {
  const int rights = (b.whiteShortCastle != 0) + (b.whiteLongCastle != 0) - (b.blackShortCastle != 0) -
                     (b.blackLongCastle != 0);
  const Bitboard whiteShield = white.whiteShield;
  const Bitboard blackShield = black.blackShield;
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
// lanes. Bytes: 0 white pawns, 1 black pawns, 2 white rooks and queens,
// 3 black ones.
static_assert(offsetof(BitBoard, blackQueens) == offsetof(BitBoard, whiteQueens) + 8 &&
                  offsetof(BitBoard, blackRooks) == offsetof(BitBoard, whiteRooks) + 8 &&
                  offsetof(BitBoard, blackPawns) == offsetof(BitBoard, whitePawns) + 8,
              "each white board is followed by its black one");
inline __m128i pairFrom(const Bitboard& white) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(&white)); }
// Each 64-bit lane ORed into its low 32 bits.
inline __m128i foldHalves(__m128i v) { return _mm_or_si128(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 3, 1, 1))); }
unsigned fileBytes(const BitBoard& b) {
  const __m128i pawns = foldHalves(pairFrom(b.whitePawns));
  const __m128i heavy = foldHalves(_mm_or_si128(pairFrom(b.whiteRooks), pairFrom(b.whiteQueens)));
  __m128i v = _mm_castps_si128(
      _mm_shuffle_ps(_mm_castsi128_ps(pawns), _mm_castsi128_ps(heavy), _MM_SHUFFLE(2, 0, 2, 0)));
  // Each 32-bit lane ORed into its low byte, the rest cleared.
  v = _mm_or_si128(v, _mm_srli_epi32(v, 16));
  v = _mm_or_si128(v, _mm_srli_epi32(v, 8));
  v = _mm_and_si128(v, _mm_set1_epi32(0xFF));
  const __m128i words = _mm_packs_epi32(v, v);
  const unsigned files = static_cast<unsigned>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
#ifdef QUORVATH_CHECK_BOARD
  assert(files == (filesOf(b.whitePawns) | filesOf(b.blackPawns) << 8 | filesOf(b.whiteRooks | b.whiteQueens) << 16 |
                   static_cast<unsigned>(filesOf(b.blackRooks | b.blackQueens)) << 24));
#endif
  return files;
}

}  // namespace

const KingSquare& kingOn(int square) { return kKingSquares[square]; }

KingSquare kingsAt(Bitboard kings, int square) {
  KingSquare all = kKingSquares[square];
  for (; kings; kings &= kings - 1) {
    const KingSquare& k = kKingSquares[lowSquare(kings)];
    all.walls |= k.walls;
    all.whiteShield |= k.whiteShield;
    all.blackShield |= k.blackShield;
    all.files |= k.files;
  }
  return all;
}

FileMasks fileMasks(const BitBoard& b, const KingSquare& white, const KingSquare& black) {
  const unsigned files = fileBytes(b);
  const unsigned noPawns = ~files & 0xFFFF;
  const unsigned exposed = noPawns & (white.files | black.files << 8);
#ifdef QUORVATH_CHECK_BOARD
  const unsigned kingFiles = filesOf(b.whiteKing) | filesOf(b.blackKing) << 8;
  assert(exposed == (noPawns & (kingFiles | (kingFiles << 1 & 0xFEFE) | (kingFiles >> 1 & 0x7F7F))));
#endif
  return {noPawns, exposed, files >> 16};
}

int fileHarm(const FileMasks& m, bool whiteToMove) {
  const unsigned shift = whiteToMove ? 0 : 8;
  const unsigned exposed = (m.exposed >> shift) & 0xFF;
  const unsigned enemyHeavy = (m.heavy >> (8 - shift)) & 0xFF;
  return kKingBesideOpenFile * __builtin_popcount(exposed) +
         kHeavyMajority * (__builtin_popcount(enemyHeavy & m.noPawns) + __builtin_popcount(enemyHeavy << 8 & m.noPawns));
}

// Half-open and open files: whoever has more heavy pieces there profits, and
// a king beside such a file is exposed. Each file counts once for every side
// without a pawn on it; only files holding heavy pieces can have a majority.
int fileTerms(const BitBoard& b, const FileMasks& m) {
  const int kings = kKingBesideOpenFile * (__builtin_popcount(m.exposed >> 8) - __builtin_popcount(m.exposed & 0xFF));
  const unsigned noWhite = m.noPawns & 0xFF;
  const unsigned noBlack = m.noPawns >> 8;
  const Bitboard whiteHeavy = b.whiteRooks | b.whiteQueens;
  const Bitboard blackHeavy = b.blackRooks | b.blackQueens;
  const unsigned whiteFiles = m.heavy & 0xFF;
  const unsigned blackFiles = m.heavy >> 8;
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

int pieceTerms(const BitBoard& b, bool endgame, const KingSquare& white, const KingSquare& black) {
  return placement(b, endgame, white, black) + castlingAndShields(b, white, black);
}

int middlegameTerms(const BitBoard& b) {
  const int opening = b.plyCount < 30 ? development(b) : 0;
  return opening + rooksOnSeventh(b);
}
