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
#include "moves/move.h"
#include "search/hash.h"

using squareops::isPawn;
using squareops::pawnsOnFile;
using squareops::pieceOn;
using squareops::putPiece;

namespace {

inline int16_t addMaterial(int16_t material, int delta) { return (int16_t)(material + delta); }

// The bitboard of each piece code; none for 0 and 7.
constexpr Bitboard BitBoard::*kKinds[14] = {
    nullptr,
    &BitBoard::whiteKing,
    &BitBoard::whiteQueens,
    &BitBoard::whiteRooks,
    &BitBoard::whiteKnights,
    &BitBoard::whiteBishops,
    &BitBoard::whitePawns,
    nullptr,
    &BitBoard::blackKing,
    &BitBoard::blackQueens,
    &BitBoard::blackRooks,
    &BitBoard::blackKnights,
    &BitBoard::blackBishops,
    &BitBoard::blackPawns,
};

constexpr Bitboard kCorners = 0x8100000000000081ULL;  // a1, h1, a8, h8

// Codes 1..6 and 8..13.
inline bool isPiece(int p) { return static_cast<unsigned>(p) < 14 && ((0x3F7Eu >> p) & 1); }
inline bool isWhite(int p) { return p < BKING; }

inline bool isKing(int p) { return p == WKING || p == BKING; }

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

// The four castling rights lie in the same order in the board and the move.
static_assert(offsetof(BitBoard, blackShortCastle) == offsetof(BitBoard, whiteShortCastle) + 1 &&
                  offsetof(BitBoard, whiteLongCastle) == offsetof(BitBoard, whiteShortCastle) + 2 &&
                  offsetof(BitBoard, blackLongCastle) == offsetof(BitBoard, whiteShortCastle) + 3,
              "board castling rights are contiguous");
static_assert(offsetof(Move, savedBlackShortCastle) == offsetof(Move, savedWhiteShortCastle) + 1 &&
                  offsetof(Move, savedWhiteLongCastle) == offsetof(Move, savedWhiteShortCastle) + 2 &&
                  offsetof(Move, savedBlackLongCastle) == offsetof(Move, savedWhiteShortCastle) + 3,
              "saved castling rights are contiguous");

inline void saveState(const BitBoard& __restrict b, Move* __restrict m) {
  std::memcpy(&m->savedWhiteShortCastle, &b.whiteShortCastle, 4);
  m->savedHashKey = b.hashKey;
  m->savedPawnHashKey = b.pawnHashKey;
  m->savedEnPassantSquare = b.enPassantSquare;
  m->savedFiftyCounter = b.fiftyCounter;
}

inline void restoreState(BitBoard& __restrict b, const Move* __restrict m) {
  std::memcpy(&b.whiteShortCastle, &m->savedWhiteShortCastle, 4);
  b.hashKey = m->savedHashKey;
  b.pawnHashKey = m->savedPawnHashKey;
  b.enPassantSquare = m->savedEnPassantSquare;
  b.fiftyCounter = m->savedFiftyCounter;
}

// The mover's key change, and a pawn's file counters when it captures.
inline void movePieceKeys(BitBoard& b, const int32_t (*keys)[16], int from, int to, int piece) {
  const uint32_t change = (uint32_t)(keys[from][piece] ^ keys[to][piece]);
  b.hashKey ^= change;
  if (isPawn(piece)) {
    b.pawnHashKey ^= change;
    if (fileOf[from] != fileOf[to]) {
      int* files = pawnsOnFile(b, piece);
      --files[fileOf[from]];
      ++files[fileOf[to]];
    }
  }
}

// A rook leaving its corner, or captured on it, takes the right with it.
// The rare paths stay out of line, so that the common one keeps its registers.
[[gnu::noinline]] void cornerRights(BitBoard& b, int from, int to) {
  if (b.whiteShortCastle && (from == H1 || to == H1) && bitAt(b.whiteRooks, H1)) b.whiteShortCastle = 0;
  if (b.whiteLongCastle && (from == A1 || to == A1) && bitAt(b.whiteRooks, A1)) b.whiteLongCastle = 0;
  if (b.blackShortCastle && (from == H8 || to == H8) && bitAt(b.blackRooks, H8)) b.blackShortCastle = 0;
  if (b.blackLongCastle && (from == A8 || to == A8) && bitAt(b.blackRooks, A8)) b.blackLongCastle = 0;
}

inline void loseCornerRights(BitBoard& b, int from, int to) {
  if ((squareBit[(uint8_t)from] | squareBit[(uint8_t)to]) & kCorners) cornerRights(b, from, to);
}

// The rook's half of castling; the king's half is the move itself.
[[gnu::noinline]] void moveCastlingRook(BitBoard& b, int rookFrom, int rookTo, int rook) {
  b.UpdateHashCode((int8_t)rookFrom, (int8_t)rookTo, (int8_t)rook);
  putPiece(b, rookFrom, EMPTY);
  putPiece(b, rookTo, rook);
}

// Any king move from its home square gives up both rights.
inline void kingLeavesHome(BitBoard& b, int from, int to, int piece) {
  if (from == E1 && piece == WKING) {
    if (to == C1) moveCastlingRook(b, A1, D1, WROOK);
    else if (to == G1) moveCastlingRook(b, H1, F1, WROOK);
    b.whiteShortCastle = b.whiteLongCastle = 0;
  } else if (from == E8 && piece == BKING) {
    if (to == C8) moveCastlingRook(b, A8, D8, BROOK);
    else if (to == G8) moveCastlingRook(b, H8, F8, BROOK);
    b.blackShortCastle = b.blackLongCastle = 0;
  }
}

// Keys need no update on the way back: they are restored whole.
[[gnu::noinline]] void returnCastlingRook(BitBoard& b, int rookFrom, int rookTo, int rook) {
  putPiece(b, rookFrom, rook);
  putPiece(b, rookTo, EMPTY);
}

inline void kingReturnsHome(BitBoard& b, int from, int to, int piece) {
  if (from == E1 && piece == WKING) {
    if (to == C1) returnCastlingRook(b, A1, D1, WROOK);
    else if (to == G1) returnCastlingRook(b, H1, F1, WROOK);
  } else if (from == E8 && piece == BKING) {
    if (to == C8) returnCastlingRook(b, A8, D8, BROOK);
    else if (to == G8) returnCastlingRook(b, H8, F8, BROOK);
  }
}

// The keys, material and counters of a piece captured on `to`.
inline void takeVictim(BitBoard& b, const int32_t (*keys)[16], int to, int victim) {
  b.hashKey ^= (uint32_t)keys[to][victim];
  b.material = addMaterial(b.material, -b.pieceValue[victim]);
  if (isPawn(victim)) {
    b.pawnHashKey ^= (uint32_t)keys[to][victim];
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

[[gnu::noinline]] void promoteKeys(BitBoard& b, const int32_t (*keys)[16], int to, int piece, int promotion) {
  b.hashKey ^= (uint32_t)keys[to][piece];
  b.pawnHashKey ^= (uint32_t)keys[to][piece];
  b.hashKey ^= (uint32_t)keys[to][promotion];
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

inline void finishMove(BitBoard& b, int delta) {
  b.plyCount += delta;
  b.sideToMove = b.sideToMove == BLACK ? WHITE : BLACK;
}

// The captured piece leaves `to`, the moving piece goes from `from` to `to`:
// what setSquare(to, piece) and setSquare(from, empty) do on a consistent board.
inline void placeDirect(BitBoard& b, Bitboard fromBit, Bitboard toBit, int from, int to, int piece,
                        int victim) {
  b.mailbox[from] = EMPTY;
  b.mailbox[to] = (int8_t)piece;
  b.placementSum += kPlacement.value[to][piece] - kPlacement.value[from][piece] - kPlacement.value[to][victim];
  if (victim != EMPTY) {
    b.*kKinds[victim] &= ~toBit;
    --b.totalPieces;
    if (isWhite(victim)) {
      b.whitePieces &= ~toBit;
      --b.whitePieceCount;
    } else {
      b.blackPieces &= ~toBit;
      --b.blackPieceCount;
    }
    syncKingSquare(b, victim);
  }
  Bitboard& kind = b.*kKinds[piece];
  kind = (kind & ~fromBit) | toBit;
  Bitboard& side = isWhite(piece) ? b.whitePieces : b.blackPieces;
  side = (side & ~fromBit) | toBit;
  syncKingSquare(b, piece);
}

// The reverse of placeDirect, for a board on which the piece stands on `to`
// and `from` is empty.
inline void returnDirect(BitBoard& b, Bitboard fromBit, Bitboard toBit, int from, int to, int piece,
                         int captured) {
  b.mailbox[from] = (int8_t)piece;
  b.mailbox[to] = (int8_t)captured;
  b.placementSum -= kPlacement.value[to][piece] - kPlacement.value[from][piece] - kPlacement.value[to][captured];
  Bitboard& kind = b.*kKinds[piece];
  kind = (kind & ~toBit) | fromBit;
  Bitboard& side = isWhite(piece) ? b.whitePieces : b.blackPieces;
  side = (side & ~toBit) | fromBit;
  syncKingSquare(b, piece);
  if (captured != EMPTY) {
    b.*kKinds[captured] |= toBit;
    ++b.totalPieces;
    if (isWhite(captured)) {
      b.whitePieces |= toBit;
      ++b.whitePieceCount;
    } else {
      b.blackPieces |= toBit;
      ++b.blackPieceCount;
    }
    syncKingSquare(b, captured);
  }
}

// Every step on its own square, as setSquare does it.
[[gnu::noinline]] void makeBySquares(BitBoard& b, Move* m) {
  const int from = m->from, to = m->to, piece = m->piece, promotion = m->promotion;
  const int32_t(*keys)[16] = theHash->paddedKeys;
  const int victim = pieceOn(b, to);

  saveState(b, m);
  movePieceKeys(b, keys, from, to, piece);
  loseCornerRights(b, from, to);
  kingLeavesHome(b, from, to, piece);
  ++b.fiftyCounter;

  if (m->enPassantVictim != 0) {
    const int square = m->enPassantVictim;
    const int captured = pieceOn(b, square);
    m->captured = (int8_t)captured;
    b.hashKey ^= (uint32_t)keys[square][captured];
    b.pawnHashKey ^= (uint32_t)keys[square][captured];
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

  restoreState(b, m);
  if (isPawn(piece) && fileOf[from] != fileOf[to]) {
    int* files = pawnsOnFile(b, piece);
    ++files[fileOf[from]];
    --files[fileOf[to]];
  }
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

}  // namespace

void BitBoard::MakeMove(Move* m) {
  // Everything is read into locals first: the record's byte fields could
  // otherwise alias the board's and force reloads after every store.
  const int from = m->from, to = m->to, piece = m->piece;
  // The plain case: the named piece stands on its origin (so the code is
  // valid), no en passant, no promotion. Promotions are rare enough to take
  // the general path, which gives the same board.
  if (m->enPassantVictim != 0 || m->promotion != 0 || from == to || piece == EMPTY ||
      mailbox[(uint8_t)from] != piece) {
    makeBySquares(*this, m);
    QUORVATH_ASSERT_BOARD(this);
    return;
  }
  const Bitboard fromBit = squareBit[(uint8_t)from], toBit = squareBit[(uint8_t)to];
  const int32_t(*keys)[16] = theHash->paddedKeys;
  const bool pawn = isPawn(piece);
  const int victim = mailbox[(uint8_t)to];
  saveState(*this, m);

  movePieceKeys(*this, keys, from, to, piece);
  loseCornerRights(*this, from, to);
  kingLeavesHome(*this, from, to, piece);
  if (victim != EMPTY) takeVictim(*this, keys, to, victim);
  fiftyCounter = victim != EMPTY || pawn ? 0 : fiftyCounter + 1;
  placeDirect(*this, fromBit, toBit, from, to, piece, victim);
  enPassantSquare = pawn ? doubleStepSquare(piece, from, to) : 0;
  finishMove(*this, 1);

  if (victim != EMPTY) m->captured = (int8_t)victim;
  QUORVATH_ASSERT_BOARD(this);
}

void BitBoard::UnmakeMove(Move* m) {
  const int from = m->from, to = m->to, piece = m->piece, captured = m->captured;
  // Direct only when the board shows the move as a direct make leaves it.
  if (m->enPassantVictim != 0 || m->promotion != 0 || from == to || piece == EMPTY ||
      mailbox[(uint8_t)to] != piece || mailbox[(uint8_t)from] != EMPTY ||
      (captured != EMPTY && !isPiece(captured))) {
    unmakeBySquares(*this, m);
    QUORVATH_ASSERT_BOARD(this);
    return;
  }
  const Bitboard fromBit = squareBit[(uint8_t)from], toBit = squareBit[(uint8_t)to];
  restoreState(*this, m);

  if (isPawn(piece) && fileOf[from] != fileOf[to]) {
    int* files = pawnsOnFile(*this, piece);
    ++files[fileOf[from]];
    --files[fileOf[to]];
  }
  kingReturnsHome(*this, from, to, piece);
  returnDirect(*this, fromBit, toBit, from, to, piece, captured);
  returnVictim(*this, to, captured);
  finishMove(*this, -1);
  QUORVATH_ASSERT_BOARD(this);
}
