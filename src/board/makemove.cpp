// Playing and taking back one move, keeping every summary and both keys
// incrementally. The step order matters: later steps read the board as the
// earlier ones left it, and UnmakeMove must mirror MakeMove exactly.
//
// Nearly every move the search plays is plain: the named piece stands on its
// origin, and the move is no en-passant capture and no promotion. Such a move
// touches only its two squares, and the fast path updates just those bits.
// Anything else goes square by square through the same primitives as
// setSquare, which gives the same board on a consistent position and keeps
// odd records (empty origin, wrong piece) mechanical.
#include <cstddef>
#include <cstring>

#include "board/bitboard.h"
#include "board/squareops.h"
#include "board/move.h"
#include "board/keys.h"

using squareops::isPawn;
using squareops::pawnsOnFile;
using squareops::pieceOn;
using squareops::putPiece;

namespace {

inline int16_t addMaterial(int16_t material, int delta) { return (int16_t)(material + delta); }

// A bitboard by its index from whiteKing, in the board's order.
inline Bitboard& slotOf(BitBoard& b, size_t index) {
  char* const first = reinterpret_cast<char*>(&b) + offsetof(BitBoard, whiteKing);
  return *reinterpret_cast<Bitboard*>(first + index * sizeof(Bitboard));
}

constexpr size_t indexOf(size_t member) { return (member - offsetof(BitBoard, whiteKing)) / sizeof(Bitboard); }

static_assert(offsetof(BitBoard, blackKingSquare) == offsetof(BitBoard, whiteKingSquare) + 1,
              "the king squares lie together, white first");

// The square kept for a king code, by index.
inline int8_t& kingSquareOf(BitBoard& b, size_t king) {
  return *reinterpret_cast<int8_t*>(reinterpret_cast<char*>(&b) + offsetof(BitBoard, whiteKingSquare) + (king >> 3));
}

constexpr Bitboard kCorners = 0x8100000000000081ULL;  // a1, h1, a8, h8

inline bool isKing(int p) { return p == WKING || p == BKING; }

// What a man of each code adds to the board's summaries, so that make and
// unmake apply a victim's share by loads rather than by branches on the
// code, whose outcome the search cannot foresee. Non-pawns count 0 on the
// files. `counts` runs in the board's order: white, black, all men, officers.
struct CodeShare {
  int32_t counts[4];
  uint32_t pawnKeyMask;
  int32_t pawns;
  // Where the side's file counters start, counted from whitePawnsOnFile.
  int32_t fileBase;
  int32_t unused;
};

// What the direct path asks of a code, in one load each; one table, so
// that one base register serves every lookup.
enum : uint8_t { kPawnTrait = 1, kKingTrait = 2 };
struct CodeTables {
  uint8_t traits[16];
  // The indexes (see slotOf) of the code's bitboard and its side's union.
  uint8_t kindSlot[16];
  uint8_t sideSlot[16];
  // A king code's home square, where its moves may castle and give up rights.
  uint8_t kingHome[16];
  CodeShare shares[16];
};

// The offset of a code's bitboard; codes 0 and 7 have none and take
// whiteKing's, which make/unmake never reach for them.
constexpr size_t kindOffset(int p) {
  switch (p) {
    case WQUEEN: return offsetof(BitBoard, whiteQueens);
    case WROOK: return offsetof(BitBoard, whiteRooks);
    case WKNIGHT: return offsetof(BitBoard, whiteKnights);
    case WBISHOP: return offsetof(BitBoard, whiteBishops);
    case WPAWN: return offsetof(BitBoard, whitePawns);
    case BKING: return offsetof(BitBoard, blackKing);
    case BQUEEN: return offsetof(BitBoard, blackQueens);
    case BROOK: return offsetof(BitBoard, blackRooks);
    case BKNIGHT: return offsetof(BitBoard, blackKnights);
    case BBISHOP: return offsetof(BitBoard, blackBishops);
    case BPAWN: return offsetof(BitBoard, blackPawns);
    default: return offsetof(BitBoard, whiteKing);
  }
}

constexpr CodeTables codeTables() {
  CodeTables t{};
  for (int p = 0; p < 16; ++p) {
    const bool white = p >= WKING && p <= WPAWN, black = p >= BKING && p <= BPAWN;
    const bool pawn = p == WPAWN || p == BPAWN, king = p == WKING || p == BKING;
    t.traits[p] = pawn ? kPawnTrait : king ? kKingTrait : 0;
    t.sideSlot[p] = indexOf(p >= BKING ? offsetof(BitBoard, blackPieces) : offsetof(BitBoard, whitePieces));
    t.kindSlot[p] = indexOf(kindOffset(p));
    t.kingHome[p] = p == WKING ? E1 : p == BKING ? E8 : 0;
    t.shares[p] = {{white, black, white || black, (white || black) && !pawn && !king},
                   pawn ? ~0u : 0u,
                   pawn,
                   p == BPAWN ? 9 : 0,
                   0};
  }
  return t;
}
constexpr CodeTables kCodes = codeTables();
constexpr const uint8_t (&kTraits)[16] = kCodes.traits;
inline Bitboard& kindOf(BitBoard& b, size_t code) { return slotOf(b, b.codeKindSlot[code]); }
inline Bitboard& sideOf(BitBoard& b, size_t code) { return slotOf(b, b.codeSideSlot[code]); }

static_assert(offsetof(BitBoard, blackPawnsOnFile) == offsetof(BitBoard, whitePawnsOnFile) + 9 * sizeof(int),
              "the black file counters follow the white ones");

// The file of a square 1..64, worked out rather than looked up.
inline size_t fileAt(size_t square) {
#ifdef QUORVATH_CHECK_BOARD
  assert(square >= 1 && square <= 64);
#endif
  return ((square - 1) & 7) + 1;
}

// A file counter by index from the first white one (see CodeShare::fileBase).
inline int& pawnFileAt(BitBoard& b, size_t index) {
  char* const first = reinterpret_cast<char*>(&b) + offsetof(BitBoard, whitePawnsOnFile);
  return *reinterpret_cast<int*>(first + index * sizeof(int));
}

static_assert(offsetof(BitBoard, blackPieceCount) == offsetof(BitBoard, whitePieceCount) + sizeof(int) &&
                  offsetof(BitBoard, totalPieces) == offsetof(BitBoard, whitePieceCount) + 2 * sizeof(int) &&
                  offsetof(BitBoard, numPieces) == offsetof(BitBoard, whitePieceCount) + 3 * sizeof(int),
              "the board's four counts lie together in the order of CodeShare::counts");

// The four counts as one block, which the compiler keeps in one register.
inline void addCounts(BitBoard& b, const int32_t (&share)[4], int sign) {
  int32_t counts[4];
  std::memcpy(counts, &b.whitePieceCount, sizeof counts);
  for (int i = 0; i < 4; ++i) counts[i] += sign * share[i];
  std::memcpy(&b.whitePieceCount, counts, sizeof counts);
}

// A colour's king square is its first king in scan order, 0 when it has
// none: a set-up may hold two kings of a colour or none, and a search may
// take one. Called after the king's bitboard has changed.
inline void syncKingSquare(BitBoard& b, int p) {
  if (p == WKING) b.whiteKingSquare = (int8_t)BitBoard::lsb(b.whiteKing);
  else if (p == BKING) b.blackKingSquare = (int8_t)BitBoard::lsb(b.blackKing);
}

inline void syncKingSquares(BitBoard& b) {
  syncKingSquare(b, WKING);
  syncKingSquare(b, BKING);
}

// The saved block lies in the same order in the board and the move, so that
// saving it and putting it back are one copy each.
constexpr size_t kBoardBlock = offsetof(BitBoard, whiteShortCastle);
constexpr size_t kMoveBlock = offsetof(Move, savedWhiteShortCastle);
constexpr size_t kSavedBytes = offsetof(BitBoard, placementSum) + sizeof(int) - kBoardBlock;
constexpr bool sameOffset(size_t board, size_t move) { return board - kBoardBlock == move - kMoveBlock; }
static_assert(sameOffset(offsetof(BitBoard, blackShortCastle), offsetof(Move, savedBlackShortCastle)) &&
                  sameOffset(offsetof(BitBoard, whiteLongCastle), offsetof(Move, savedWhiteLongCastle)) &&
                  sameOffset(offsetof(BitBoard, blackLongCastle), offsetof(Move, savedBlackLongCastle)) &&
                  sameOffset(offsetof(BitBoard, hashKey), offsetof(Move, savedHashKey)) &&
                  sameOffset(offsetof(BitBoard, pawnHashKey), offsetof(Move, savedPawnHashKey)) &&
                  sameOffset(offsetof(BitBoard, enPassantSquare), offsetof(Move, savedEnPassantSquare)) &&
                  sameOffset(offsetof(BitBoard, material), offsetof(Move, savedMaterial)) &&
                  sameOffset(offsetof(BitBoard, fiftyCounter), offsetof(Move, savedFiftyCounter)) &&
                  sameOffset(offsetof(BitBoard, placementSum), offsetof(Move, savedPlacementSum)) &&
                  sizeof(Move) - kMoveBlock >= kSavedBytes,
              "the board's saved block and the move's saved fields agree");

// The block as two 16-byte halves that overlap: two vector copies, which
// leave the general registers to the moves' own values.
static_assert(kSavedBytes > 16 && kSavedBytes <= 32, "the saved block fits two overlapping halves");
inline void copyBlock(void* __restrict to, const void* __restrict from) {
  constexpr size_t kSecond = kSavedBytes - 16;
  std::memcpy(to, from, 16);
  std::memcpy(static_cast<char*>(to) + kSecond, static_cast<const char*>(from) + kSecond, 16);
}

// The move's madeDirect lies in the block's one gap, so it is set after the copy.
inline void saveBlock(const BitBoard& __restrict b, Move* __restrict m) {
  copyBlock(&m->savedWhiteShortCastle, &b.whiteShortCastle);
}

// The keys, rights, en-passant square and fifty counter; material and the
// placement sum too when `whole` (the direct path, which does not recompute them).
inline void restoreState(BitBoard& __restrict b, const Move* __restrict m, bool whole) {
  if (whole) {
    copyBlock(&b.whiteShortCastle, &m->savedWhiteShortCastle);
    return;
  }
  std::memcpy(&b.whiteShortCastle, &m->savedWhiteShortCastle, 4);
  b.hashKey = m->savedHashKey;
  b.pawnHashKey = m->savedPawnHashKey;
  b.enPassantSquare = m->savedEnPassantSquare;
  b.fiftyCounter = m->savedFiftyCounter;
}

// A pawn's file counters as it goes from one square to another (which only
// a capture changes).
inline void shiftPawnFile(BitBoard& b, int pawn, int leaves, int reaches) {
  if (fileOf[leaves] != fileOf[reaches]) {
    int* files = pawnsOnFile(b, pawn);
    --files[fileOf[leaves]];
    ++files[fileOf[reaches]];
  }
}

// The mover's key change, and a pawn's file counters when it captures.
// Codes are masked: a record may name any.
inline void movePieceKeys(BitBoard& b, const PieceSquare (*keys)[128], int from, int to, int piece) {
  const uint32_t change = keys[piece & 15][from].key ^ keys[piece & 15][to].key;
  b.hashKey ^= change;
  if (isPawn(piece)) {
    b.pawnHashKey ^= change;
    shiftPawnFile(b, piece, from, to);
  }
}

// A rook leaving its corner, or captured on it, takes the right with it;
// the rooks are given as they stood before the move.
// The rare paths stay out of line, so that the common one keeps its registers.
[[gnu::noinline]] void cornerRights(BitBoard& b, int from, int to, Bitboard whiteRooks, Bitboard blackRooks) {
  if (b.whiteShortCastle && (from == H1 || to == H1) && BitBoard::bitAt(whiteRooks, H1)) b.whiteShortCastle = 0;
  if (b.whiteLongCastle && (from == A1 || to == A1) && BitBoard::bitAt(whiteRooks, A1)) b.whiteLongCastle = 0;
  if (b.blackShortCastle && (from == H8 || to == H8) && BitBoard::bitAt(blackRooks, H8)) b.blackShortCastle = 0;
  if (b.blackLongCastle && (from == A8 || to == A8) && BitBoard::bitAt(blackRooks, A8)) b.blackLongCastle = 0;
}

inline void loseCornerRights(BitBoard& b, int from, int to) {
  if ((squareBit[(uint8_t)from] | squareBit[(uint8_t)to]) & kCorners) cornerRights(b, from, to, b.whiteRooks, b.blackRooks);
}

// The rook's half of castling; the king's half is the move itself.
[[gnu::noinline]] void moveCastlingRook(BitBoard& b, int rookFrom, int rookTo, int rook) {
  b.UpdateHashCode((int8_t)rookFrom, (int8_t)rookTo, (int8_t)rook);
  putPiece(b, rookFrom, EMPTY);
  putPiece(b, rookTo, rook);
}

// Each side's king and rook on their home rank, and the rights they hold.
// A castling king goes two squares from home towards its rook, which stands
// on the corner and ends on the square the king passed.
struct CastlingSide {
  int king, rook, home;
  uint8_t BitBoard::*shortRight;
  uint8_t BitBoard::*longRight;
};
constexpr CastlingSide kCastlingSides[2] = {
    {WKING, WROOK, E1, &BitBoard::whiteShortCastle, &BitBoard::whiteLongCastle},
    {BKING, BROOK, E8, &BitBoard::blackShortCastle, &BitBoard::blackLongCastle}};

// The rook's squares when the side's king goes from home to `to`; false
// when that is no castling.
inline bool castlingRook(const CastlingSide& c, int to, int& rookFrom, int& rookTo) {
  const bool longSide = to == c.home - 2;
  if (!longSide && to != c.home + 2) return false;
  rookFrom = longSide ? c.home - 4 : c.home + 3;
  rookTo = longSide ? c.home - 1 : c.home + 1;
  return true;
}

// Any king move from its home square gives up both rights.
inline void kingLeavesHome(BitBoard& b, int from, int to, int piece) {
  for (const CastlingSide& c : kCastlingSides) {
    if (from != c.home || piece != c.king) continue;
    int rookFrom, rookTo;
    if (castlingRook(c, to, rookFrom, rookTo)) moveCastlingRook(b, rookFrom, rookTo, c.rook);
    b.*c.shortRight = b.*c.longRight = 0;
  }
}

// Keys need no update on the way back: they are restored whole.
[[gnu::noinline]] void returnCastlingRook(BitBoard& b, int rookFrom, int rookTo, int rook) {
  putPiece(b, rookFrom, rook);
  putPiece(b, rookTo, EMPTY);
}

inline void kingReturnsHome(BitBoard& b, int from, int to, int piece) {
  for (const CastlingSide& c : kCastlingSides) {
    int rookFrom, rookTo;
    if (from == c.home && piece == c.king && castlingRook(c, to, rookFrom, rookTo))
      returnCastlingRook(b, rookFrom, rookTo, c.rook);
  }
}

// The keys, material and counters of a piece captured on `to`.
inline void takeVictim(BitBoard& b, const PieceSquare (*keys)[128], int to, int victim) {
  b.hashKey ^= keys[victim][to].key;
  b.material = addMaterial(b.material, -b.pieceValue[victim]);
  if (isPawn(victim)) {
    b.pawnHashKey ^= keys[victim][to].key;
    --pawnsOnFile(b, victim)[fileOf[to]];
  } else if (!isKing(victim)) {
    --b.numPieces;
  }
}

inline void returnVictim(BitBoard& b, int to, int captured) {
  b.material = addMaterial(b.material, b.pieceValue[captured]);
  if (isPawn(captured)) ++pawnsOnFile(b, captured)[fileOf[to]];
  else if (captured != EMPTY && !isKing(captured)) ++b.numPieces;
}

[[gnu::noinline]] void promoteKeys(BitBoard& b, const PieceSquare (*keys)[128], int to, int piece, int promotion) {
  b.hashKey ^= keys[piece & 15][to].key;
  b.pawnHashKey ^= keys[piece & 15][to].key;
  b.hashKey ^= keys[promotion & 15][to].key;
  b.material = addMaterial(b.material, b.pieceValue[promotion] - b.pieceValue[piece]);
  --pawnsOnFile(b, piece)[fileOf[to]];
  ++b.numPieces;
}

[[gnu::noinline]] void unpromote(BitBoard& b, int to, int piece, int promotion) {
  b.material = addMaterial(b.material, b.pieceValue[piece] - b.pieceValue[promotion]);
  ++pawnsOnFile(b, piece)[fileOf[to]];
  --b.numPieces;
}

// The pawn that has just advanced two squares from its home rank.
inline int8_t doubleStepSquare(int piece, int from, int to) {
  const bool whiteDouble = piece == WPAWN && from >= A2 && from <= H2 && to == from + 16;
  const bool blackDouble = piece == BPAWN && from >= A7 && from <= H7 && to == from - 16;
  return (int8_t)(whiteDouble || blackDouble ? to : 0);
}

// The side to move is WHITE or BLACK, so one flip changes it.
inline void finishMove(BitBoard& b, int delta) {
  b.plyCount += delta;
#ifdef QUORVATH_CHECK_BOARD
  assert(b.sideToMove == WHITE || b.sideToMove == BLACK);
#endif
  b.sideToMove ^= WHITE ^ BLACK;
}

// Every step on its own square, as setSquare does it.
[[gnu::noinline]] void makeBySquares(BitBoard& b, Move* m) {
  const int from = m->from, to = m->to, piece = m->piece, promotion = m->promotion;
  const PieceSquare(*keys)[128] = keyTable.codeSquares;
  const int victim = pieceOn(b, to);

  saveBlock(b, m);
  m->madeDirect = 0;
  movePieceKeys(b, keys, from, to, piece);
  loseCornerRights(b, from, to);
  kingLeavesHome(b, from, to, piece);
  ++b.fiftyCounter;

  if (m->enPassantVictim != 0) {
    const int square = m->enPassantVictim;
    const int captured = pieceOn(b, square);
    m->captured = (int8_t)captured;
    b.hashKey ^= keys[captured][square].key;
    b.pawnHashKey ^= keys[captured][square].key;
    putPiece(b, square, EMPTY);
    b.material = addMaterial(b.material, -b.pieceValue[captured]);
    --pawnsOnFile(b, captured)[fileOf[square]];
    b.fiftyCounter = 0;
  } else if (victim != EMPTY) {
    takeVictim(b, keys, to, victim);
    m->captured = (int8_t)victim;
    b.fiftyCounter = 0;
  }
  if (isPawn(piece)) b.fiftyCounter = 0;

  if (promotion != 0) {
    putPiece(b, to, promotion);
    promoteKeys(b, keys, to, piece, promotion);
  } else {
    putPiece(b, to, piece);
  }
  putPiece(b, from, EMPTY);
  syncKingSquares(b);

  b.enPassantSquare = doubleStepSquare(piece, from, to);
  finishMove(b, 1);
}

[[gnu::noinline]] void unmakeBySquares(BitBoard& b, Move* m) {
  const int from = m->from, to = m->to, piece = m->piece, promotion = m->promotion;

  restoreState(b, m, false);
  if (isPawn(piece)) shiftPawnFile(b, piece, to, from);
  kingReturnsHome(b, from, to, piece);
  putPiece(b, from, piece);

  if (m->enPassantVictim != 0) {
    const int square = m->enPassantVictim;
    const int captured = m->captured;
    putPiece(b, square, captured);
    b.material = addMaterial(b.material, b.pieceValue[captured]);
    ++pawnsOnFile(b, captured)[fileOf[square]];
    m->captured = 0;
  } else {
    putPiece(b, to, m->captured);
    returnVictim(b, to, m->captured);
  }
  if (promotion != 0) unpromote(b, to, piece, promotion);
  putPiece(b, to, m->captured);
  syncKingSquares(b);
  finishMove(b, -1);
}


// What the direct path's unmake has to do besides the common steps, kept in
// the move's madeDirect (0: the move went square by square).
enum : uint8_t { kDirect = 1, kPawnShift = 2, kKingStep = 4, kRareUndo = 8 };

// The square kept for a king whose bitboard has just changed: the first in
// scan order, which for the one king standing on `square` is that square.
inline int8_t firstKing(Bitboard kings, size_t square) {
  const int8_t first = kings == squareBit[square] ? (int8_t)square : (int8_t)BitBoard::lsb(kings);
#ifdef QUORVATH_CHECK_BOARD
  assert(first == BitBoard::lsb(kings));
#endif
  return first;
}

// A king's square after its bitboard has changed: the first in scan order.
inline void syncMovedKing(BitBoard& b, int p) {
  if (isKing(p)) syncKingSquare(b, p);
}

// Moves that touch a corner while a right is left, take a king, or move one
// from its home square: rights, the castling rook and king squares, once the
// common steps are done. The rooks as they stood before come from the codes:
// on a consistent board the mover stood on `from` and the victim on `to`.
// Notes in the move what the unmake has to do for it.
[[gnu::noinline]] void makeDirectRare(BitBoard& __restrict b, Move* __restrict m) {
  const int from = (uint8_t)m->from, to = (uint8_t)m->to, piece = m->piece, victim = m->captured;
  const Bitboard toBit = squareBit[to], moved = squareBit[from] | toBit;
  if (moved & kCorners) {
    Bitboard white = b.whiteRooks, black = b.blackRooks;
    if (piece == WROOK) white ^= moved;
    else if (piece == BROOK) black ^= moved;
    if (victim == WROOK) white |= toBit;
    else if (victim == BROOK) black |= toBit;
    cornerRights(b, from, to, white, black);
  }
  kingLeavesHome(b, from, to, piece);
  syncMovedKing(b, piece);
  syncMovedKing(b, victim);
  if (isKing(piece) || isKing(victim)) m->madeDirect |= kRareUndo;
}

inline bool anyCastlingRight(const BitBoard& b) {
  uint32_t rights;
  std::memcpy(&rights, &b.whiteShortCastle, sizeof rights);
  return rights != 0;
}

// A pawn's capture takes it to another file.
[[gnu::noinline]] void shiftPawnFiles(BitBoard& b, Move* m, size_t from, size_t to, size_t pawn) {
  int* files = pawnsOnFile(b, (int)pawn);
  --files[fileOf[from]];
  ++files[fileOf[to]];
  m->madeDirect = kDirect | kPawnShift;
}

// The keys, material and counters of the man taken on `to`.
inline void takeDirect(BitBoard& __restrict b, size_t to, size_t victim) {
  const CodeShare& taken = kCodes.shares[victim];
  const PieceSquare& gone = keyTable.codeSquares[victim][to];
  const Bitboard toBit = ~b.clearMask[to];
  b.hashKey ^= gone.key;
  b.material = addMaterial(b.material, -b.pieceValue[victim]);
  b.placementSum -= gone.placement;
  kindOf(b, victim) ^= toBit;
  sideOf(b, victim) ^= toBit;
  addCounts(b, taken.counts, -1);
  pawnFileAt(b, taken.fileBase + fileAt(to)) -= taken.pawns;
  // Apart from hashKey, so that the compiler does not pack the two keys
  // into one vector, which takes more steps.
  b.pawnHashKey ^= gone.key & taken.pawnKeyMask;
  b.fiftyCounter = 0;
}

// Out of line, so that the common make needs few registers.
[[gnu::noinline]] void takeDirectOutOfLine(BitBoard& __restrict b, size_t to, size_t victim) {
  takeDirect(b, to, victim);
}

constexpr bool kingsPlaceNowhere() {
  for (int s = 0; s < 128; ++s)
    if (placementOf(WKING, s) != 0 || placementOf(BKING, s) != 0) return false;
  return true;
}
static_assert(kingsPlaceNowhere(), "a king's step leaves the placement sum as it is");

// The three shapes of a direct move: one that touches no king and no corner
// while a right is left; a king's step that takes no king, away from its
// home square with no right at stake; and the rest.
enum DirectKind { kPlainMove, kKingMove, kRareMove };

// The direct make. On a consistent board the mover's bit is set on `from`
// and clear on `to` (the victim's is cleared first), so flipping both bits
// moves it. Each kind has its own copy, so that the plain one carries no
// value past its steps.
template <DirectKind kKind>
inline void makeDirect(BitBoard& __restrict b, Move* __restrict m, size_t from, size_t to, size_t piece,
                       size_t victim) {
  m->captured = (int8_t)victim;
  m->madeDirect = kKind == kKingMove ? kDirect | kKingStep : kDirect;

  const PieceSquare* const own = keyTable.codeSquares[piece];
  const uint32_t change = own[from].key ^ own[to].key;
  b.hashKey ^= change;
  if (kKind != kKingMove) b.placementSum += own[to].placement - own[from].placement;
  // Origin last: a record whose origin is its target empties the square, as
  // setSquare would.
  b.mailbox[to] = (int8_t)piece;
  b.mailbox[from] = EMPTY;
  // The board's clear masks rather than squareBit: no table base to hold.
  const Bitboard moved = b.clearMask[from] ^ b.clearMask[to];
  kindOf(b, piece) ^= moved;
  sideOf(b, piece) ^= moved;
  finishMove(b, 1);
  // A pawn's steps first, so that its values are done with before the victim's.
  if (kKind != kKingMove && (b.codeTraits[piece] & kPawnTrait)) {
    b.pawnHashKey ^= change;
    // Squares on one file differ by a multiple of eight.
    if ((from ^ to) & 7) shiftPawnFiles(b, m, from, to, piece);
    b.fiftyCounter = 0;
    // Only a step of two ranks can leave an en-passant square.
    const size_t step = to - from;
    b.enPassantSquare = step + 16 == 32 || step + 16 == 0 ? doubleStepSquare((int)piece, (int)from, (int)to) : 0;
  } else {
    ++b.fiftyCounter;
    b.enPassantSquare = 0;
  }
  if (kKind == kPlainMove) {
    if (victim != EMPTY) takeDirectOutOfLine(b, to, victim);
    return;
  }
  if (victim != EMPTY) takeDirect(b, to, victim);
  if (kKind == kKingMove) kingSquareOf(b, piece) = firstKing(kindOf(b, piece), to);
  else makeDirectRare(b, m);
}

[[gnu::noinline]] void makeDirectRareMove(BitBoard& __restrict b, Move* __restrict m, size_t from, size_t to,
                                          size_t piece, size_t victim) {
  saveBlock(b, m);
  makeDirect<kRareMove>(b, m, from, to, piece, victim);
}

[[gnu::noinline]] void makeDirectKingStep(BitBoard& __restrict b, Move* __restrict m, size_t from, size_t to,
                                          size_t piece, size_t victim) {
  saveBlock(b, m);
  makeDirect<kKingMove>(b, m, from, to, piece, victim);
}

// A king's move, or a corner move while a right is left: the king's step
// away from home that takes no king has its own copy.
[[gnu::noinline]] void makeDirectKingOrCorner(BitBoard& __restrict b, Move* __restrict m, size_t from, size_t to,
                                              size_t piece, size_t victim) {
  const bool rightsAtStake = ((b.clearMask[from] ^ b.clearMask[to]) & kCorners) && anyCastlingRight(b);
  if (!rightsAtStake && !(kTraits[victim] & kKingTrait) && from != kCodes.kingHome[piece]) {
#ifdef QUORVATH_CHECK_BOARD
    assert(isKing((int)piece));
#endif
    makeDirectKingStep(b, m, from, to, piece, victim);
  } else {
    makeDirectRareMove(b, m, from, to, piece, victim);
  }
}

[[gnu::noinline]] void makeDirectPlain(BitBoard& __restrict b, Move* __restrict m, size_t from, size_t to,
                                       size_t piece, size_t victim) {
  saveBlock(b, m);
  makeDirect<kPlainMove>(b, m, from, to, piece, victim);
}

// The castling rook back and the king squares. The rook's squares change the
// placement sum, which the saved block had already put back.
[[gnu::noinline]] void unmakeDirectRare(BitBoard& b, const Move* m) {
  kingReturnsHome(b, m->from, m->to, m->piece);
  b.placementSum = m->savedPlacementSum;
  syncMovedKing(b, m->piece);
  syncMovedKing(b, m->captured);
}

// What makeDirect noted beyond the common steps.
// Out of line, it reads the move again, so that the common unmake needs few
// registers.
[[gnu::noinline]] void unmakeDirectSteps(BitBoard& __restrict b, const Move* __restrict m) {
  const unsigned undo = m->madeDirect;
  const size_t from = (uint8_t)m->from, to = (uint8_t)m->to, piece = (uint8_t)m->piece;
  if (undo & kPawnShift) {
    int* files = pawnsOnFile(b, (int)piece);
    --files[fileOf[to]];
    ++files[fileOf[from]];
  }
  if (undo & kKingStep) kingSquareOf(b, piece) = firstKing(kindOf(b, piece), from);
  if (undo & kRareUndo) unmakeDirectRare(b, m);
}

// The man taken by a direct move back on `to`, then the noted steps.
// Out of line, so that the common unmake needs few registers.
[[gnu::noinline]] void untakeDirect(BitBoard& __restrict b, const Move* __restrict m, size_t to, size_t captured,
                                    unsigned undo) {
  const CodeShare& taken = kCodes.shares[captured];
  const Bitboard toBit = ~b.clearMask[to];
  kindOf(b, captured) ^= toBit;
  sideOf(b, captured) ^= toBit;
  addCounts(b, taken.counts, 1);
  pawnFileAt(b, taken.fileBase + fileAt(to)) += taken.pawns;
  if (__builtin_expect(undo != kDirect, 0)) unmakeDirectSteps(b, m);
}

// The mirror of makeDirect on the board it left; the saved block brings back
// material and the placement sum with the keys.
inline void unmakeDirect(BitBoard& __restrict b, const Move* __restrict m, unsigned undo) {
  const size_t from = (uint8_t)m->from, to = (uint8_t)m->to;
  const size_t piece = (uint8_t)m->piece, captured = (uint8_t)m->captured;

  restoreState(b, m, true);
  b.mailbox[from] = (int8_t)piece;
  b.mailbox[to] = (int8_t)captured;
  const Bitboard moved = b.clearMask[from] ^ b.clearMask[to];
  kindOf(b, piece) ^= moved;
  sideOf(b, piece) ^= moved;
  finishMove(b, -1);
  if (captured != EMPTY) untakeDirect(b, m, to, captured, undo);
  else if (__builtin_expect(undo != kDirect, 0)) unmakeDirectSteps(b, m);
}

}  // namespace

void BitBoard::copyCodeTables() {
  std::memcpy(codeTraits, kCodes.traits, sizeof codeTraits);
  std::memcpy(codeKindSlot, kCodes.kindSlot, sizeof codeKindSlot);
  std::memcpy(codeSideSlot, kCodes.sideSlot, sizeof codeSideSlot);
}

void BitBoard::saveState(Move* m) const {
  std::memcpy(&m->savedWhiteShortCastle, &whiteShortCastle, kSavedBytes);
}

void BitBoard::MakeMove(Move* m) {
  const size_t from = (uint8_t)m->from, to = (uint8_t)m->to, piece = (uint8_t)m->piece;
  // The plain case: the named piece stands on its origin (so the code is
  // valid), no en passant, no promotion. Promotions are rare enough to take
  // the general path, which gives the same board. A search never takes it,
  // so each test has its own branch, which costs less than merging them.
  if (__builtin_expect(m->enPassantVictim != 0 || m->promotion != 0 || piece == EMPTY ||
                           (uint8_t)mailbox[from] != piece,
                       0)) {
    makeBySquares(*this, m);
    QUORVATH_ASSERT_BOARD(this);
    return;
  }
  const size_t victim = (uint8_t)mailbox[to];
  const Bitboard moved = clearMask[from] ^ clearMask[to];
  const bool kingOrCorner =
      ((moved & kCorners) && anyCastlingRight(*this)) || ((codeTraits[piece] | codeTraits[victim]) & kKingTrait);
  if (__builtin_expect(kingOrCorner, 0))
    makeDirectKingOrCorner(*this, m, from, to, piece, victim);
  else
    makeDirectPlain(*this, m, from, to, piece, victim);
  QUORVATH_ASSERT_BOARD(this);
}

void BitBoard::UnmakeMove(Move* m) {
  if (const unsigned undo = m->madeDirect) unmakeDirect(*this, m, undo);
  else unmakeBySquares(*this, m);
  QUORVATH_ASSERT_BOARD(this);
}
