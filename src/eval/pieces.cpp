// Positional terms of kings and pieces: squares, trapped rooks, castling and
// pawn shields, development, rooks on the seventh and files without pawns.
#include <array>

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

// Only the squares with a trap pattern can hold a trapped rook.
constexpr Bitboard makeTrapSquares() {
  Bitboard squares = 0;
  for (int s = 1; s <= 64; ++s)
    if (kTraps[s].king) squares |= bitOf(s);
  return squares;
}
constexpr Bitboard kTrapSquares = makeTrapSquares();

// And a king on none of the squares that wall a rook in traps none.
constexpr Bitboard makeTrapKings() {
  Bitboard squares = 0;
  for (int s = 1; s <= 64; ++s) squares |= kTraps[s].king;
  return squares;
}
constexpr Bitboard kTrapKings = makeTrapKings();

int trappedRooks(Bitboard rooks, Bitboard king, Bitboard pawns) {
  if (!(king & kTrapKings)) return 0;
  int sum = 0;
  for (rooks &= kTrapSquares; rooks; rooks &= rooks - 1) {
    const int s = lowSquare(rooks);
    if ((king & kTraps[s].king) && (pawns & kTraps[s].pawns)) sum -= kTrappedRook;
  }
  return sum;
}

// Kings by their tables and trapped rooks; the other pieces' squares come
// from the board's running placement sum.
int placement(const BitBoard& b, bool endgame) {
  const auto& whiteKings = endgame ? kingEndgameTable : whiteKingTable;
  const auto& blackKings = endgame ? kingEndgameTable : blackKingTable;
  const int white = whiteKings[b.whiteKingSquare] + trappedRooks(b.whiteRooks, b.whiteKing, b.whitePawns);
  const int black = blackKings[b.blackKingSquare] + trappedRooks(b.blackRooks, b.blackKing, b.blackPawns);
  return white - black + b.placementSum;
}

// All of set when any is true, else nothing: picks masks without branches.
Bitboard maskIf(bool any, Bitboard set) { return set & (Bitboard{0} - any); }

// Keeping a castling right is worth a little; a castled king wants its pawns.
// The short and long shields are disjoint, so one count serves both wings.
int castlingAndShields(const BitBoard& b) {
  const Bitboard shortKing = bitOf(F1) | bitOf(G1) | bitOf(H1);
  const Bitboard shortShield = bitOf(F2) | bitOf(G2) | bitOf(H2);
  const Bitboard longKing = bitOf(A1) | bitOf(B1) | bitOf(C1);
  const Bitboard longShield = bitOf(A2) | bitOf(B2) | bitOf(C2) | bitOf(D2);
  const int rights = (b.whiteShortCastle != 0) + (b.whiteLongCastle != 0) - (b.blackShortCastle != 0) -
                     (b.blackLongCastle != 0);
  const Bitboard whiteShield = maskIf(b.whiteKing & shortKing, shortShield) | maskIf(b.whiteKing & longKing, longShield);
  const Bitboard blackShield = maskIf(b.blackKing & (shortKing << 56), shortShield << 40) |
                               maskIf(b.blackKing & (longKing << 56), longShield << 40);
  return kCastlingRight * rights +
         kShieldPawn * (BitBoard::popCount(b.whitePawns & whiteShield) - BitBoard::popCount(b.blackPawns & blackShield));
}

// Minor pieces still at home, and centre pawns that cannot advance.
int development(const BitBoard& b) {
  int i = 0;
  const Bitboard home = (b.whiteBishops | b.whiteKnights) & kRank1;
  if (home && !(b.whiteQueens & kRank1)) i -= kMinorsAtHome;
  i -= kMinorAtHome * BitBoard::popCount(home);
  const Bitboard away = (b.blackBishops | b.blackKnights) & kRank8;
  if (away && !(b.blackQueens & kRank8)) i += kMinorsAtHome;
  i += kMinorAtHome * BitBoard::popCount(away);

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

// Half-open and open files: whoever has more heavy pieces there profits, and
// a king beside such a file is exposed. Each file counts once for every side
// without a pawn on it; only files holding heavy pieces can have a majority.
int filesWithoutPawns(const BitBoard& b) {
  const unsigned noWhite = static_cast<uint8_t>(~filesOf(b.whitePawns));
  const unsigned noBlack = static_cast<uint8_t>(~filesOf(b.blackPawns));
  const Bitboard whiteHeavy = b.whiteRooks | b.whiteQueens;
  const Bitboard blackHeavy = b.blackRooks | b.blackQueens;
  const int kings = kKingBesideOpenFile * __builtin_popcount(noBlack & withNeighbours(filesOf(b.blackKing))) -
                    kKingBesideOpenFile * __builtin_popcount(noWhite & withNeighbours(filesOf(b.whiteKing)));
  const unsigned whiteFiles = filesOf(whiteHeavy);
  const unsigned blackFiles = filesOf(blackHeavy);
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
