// Playing and taking back one move, keeping every summary and both keys
// incrementally. The step order matters: later steps read the board as the
// earlier ones left it, and UnmakeMove must mirror MakeMove exactly.
#include "bitboard.h"
#include "hash.h"
#include "move.h"
#include "squareops.h"

using squareops::isPawn;
using squareops::pawnsOnFile;
using squareops::pieceOn;
using squareops::putPiece;

namespace {

inline int16_t addMaterial(int16_t material, int delta) { return (int16_t)(material + delta); }

// The rook's half of castling; the king's half is the move itself.
inline void moveCastlingRook(BitBoard& b, int rookFrom, int rookTo, int rook) {
  b.UpdateHashCode((int8_t)rookFrom, (int8_t)rookTo, (int8_t)rook);
  putPiece(b, rookFrom, EMPTY);
  putPiece(b, rookTo, rook);
}

// Keys need no update on the way back: they are restored whole.
inline void returnCastlingRook(BitBoard& b, int rookFrom, int rookTo, int rook) {
  putPiece(b, rookFrom, rook);
  putPiece(b, rookTo, EMPTY);
}

}  // namespace

void BitBoard::MakeMove(Move* m) {
  const int from = m->from, to = m->to, piece = m->piece, promotion = m->promotion;
  const int32_t(*keys)[14] = theHash->keys;
  const int victim = pieceOn(*this, to);
  const bool pawn = isPawn(piece);

  m->savedWhiteShortCastle = whiteShortCastle;
  m->savedWhiteLongCastle = whiteLongCastle;
  m->savedBlackShortCastle = blackShortCastle;
  m->savedBlackLongCastle = blackLongCastle;
  m->savedHashKey = hashKey;
  m->savedPawnHashKey = pawnHashKey;
  m->savedEnPassantSquare = enPassantSquare;
  m->savedFiftyCounter = fiftyCounter;

  hashKey ^= (uint32_t)(keys[from][piece] ^ keys[to][piece]);
  if (pawn) {
    pawnHashKey ^= (uint32_t)(keys[from][piece] ^ keys[to][piece]);
    if (fileOf[from] != fileOf[to]) {
      int* files = pawnsOnFile(*this, piece);
      --files[fileOf[from]];
      ++files[fileOf[to]];
    }
  }

  // A rook leaving its corner, or captured on it, takes the right with it.
  if (whiteShortCastle && (from == H1 || to == H1) && (whiteRooks & squareBit[H1])) whiteShortCastle = 0;
  if (whiteLongCastle && (from == A1 || to == A1) && (whiteRooks & squareBit[A1])) whiteLongCastle = 0;
  if (blackShortCastle && (from == H8 || to == H8) && (blackRooks & squareBit[H8])) blackShortCastle = 0;
  if (blackLongCastle && (from == A8 || to == A8) && (blackRooks & squareBit[A8])) blackLongCastle = 0;

  if (from == E1 && piece == WKING) {
    if (to == C1) moveCastlingRook(*this, A1, D1, WROOK);
    else if (to == G1) moveCastlingRook(*this, H1, F1, WROOK);
    whiteShortCastle = whiteLongCastle = 0;
  } else if (from == E8 && piece == BKING) {
    if (to == C8) moveCastlingRook(*this, A8, D8, BROOK);
    else if (to == G8) moveCastlingRook(*this, H8, F8, BROOK);
    blackShortCastle = blackLongCastle = 0;
  }

  ++fiftyCounter;

  if (m->enPassantVictim != 0) {
    const int square = m->enPassantVictim;
    const int captured = pieceOn(*this, square);
    m->captured = (int8_t)captured;
    hashKey ^= (uint32_t)keys[square][captured];
    pawnHashKey ^= (uint32_t)keys[square][captured];
    putPiece(*this, square, EMPTY);
    material = addMaterial(material, -pieceValue[captured]);
    --pawnsOnFile(*this, captured)[fileOf[square]];
    fiftyCounter = 0;
  } else if (victim != EMPTY) {
    hashKey ^= (uint32_t)keys[to][victim];
    material = addMaterial(material, -pieceValue[victim]);
    m->captured = (int8_t)victim;
    if (isPawn(victim)) {
      pawnHashKey ^= (uint32_t)keys[to][victim];
      --pawnsOnFile(*this, victim)[fileOf[to]];
    } else {
      --numPieces;
    }
    fiftyCounter = 0;
  }

  if (pawn) fiftyCounter = 0;

  if (promotion != 0) {
    putPiece(*this, to, promotion);
    hashKey ^= (uint32_t)keys[to][piece];
    pawnHashKey ^= (uint32_t)keys[to][piece];
    hashKey ^= (uint32_t)keys[to][promotion];
    material = addMaterial(material, pieceValue[promotion] - pieceValue[piece]);
    --pawnsOnFile(*this, piece)[fileOf[to]];
    ++numPieces;
  } else {
    putPiece(*this, to, piece);
  }
  putPiece(*this, from, EMPTY);

  const bool whiteDouble = piece == WPAWN && from >= A2 && from <= H2 && to == from + 16;
  const bool blackDouble = piece == BPAWN && from >= A7 && from <= H7 && to == from - 16;
  enPassantSquare = (int8_t)(whiteDouble || blackDouble ? to : 0);

  ++plyCount;
  sideToMove = sideToMove == 0 ? 1 : 0;
  QUORVATH_ASSERT_BOARD(this);
}

void BitBoard::UnmakeMove(Move* m) {
  const int from = m->from, to = m->to, piece = m->piece, promotion = m->promotion;

  whiteShortCastle = m->savedWhiteShortCastle;
  whiteLongCastle = m->savedWhiteLongCastle;
  blackShortCastle = m->savedBlackShortCastle;
  blackLongCastle = m->savedBlackLongCastle;
  hashKey = m->savedHashKey;
  pawnHashKey = m->savedPawnHashKey;
  enPassantSquare = m->savedEnPassantSquare;
  fiftyCounter = m->savedFiftyCounter;

  if (isPawn(piece) && fileOf[from] != fileOf[to]) {
    int* files = pawnsOnFile(*this, piece);
    ++files[fileOf[from]];
    --files[fileOf[to]];
  }

  if (from == E1 && piece == WKING) {
    if (to == C1) returnCastlingRook(*this, A1, D1, WROOK);
    else if (to == G1) returnCastlingRook(*this, H1, F1, WROOK);
  } else if (from == E8 && piece == BKING) {
    if (to == C8) returnCastlingRook(*this, A8, D8, BROOK);
    else if (to == G8) returnCastlingRook(*this, H8, F8, BROOK);
  }

  putPiece(*this, from, piece);

  if (m->enPassantVictim != 0) {
    const int square = m->enPassantVictim;
    const int captured = m->captured;
    putPiece(*this, square, captured);
    material = addMaterial(material, pieceValue[captured]);
    ++pawnsOnFile(*this, captured)[fileOf[square]];
    m->captured = 0;
  } else {
    const int captured = m->captured;
    putPiece(*this, to, captured);
    material = addMaterial(material, pieceValue[captured]);
    if (isPawn(captured)) ++pawnsOnFile(*this, captured)[fileOf[to]];
    else if (captured != EMPTY) ++numPieces;
  }

  if (promotion != 0) {
    material = addMaterial(material, pieceValue[piece] - pieceValue[promotion]);
    ++pawnsOnFile(*this, piece)[fileOf[to]];
    --numPieces;
  }

  putPiece(*this, to, m->captured);

  --plyCount;
  sideToMove = sideToMove == 0 ? 1 : 0;
  QUORVATH_ASSERT_BOARD(this);
}
