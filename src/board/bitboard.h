// The position record: piece bitboards, incremental summaries, both hash keys,
// and the precomputed tables every board carries.
#ifndef QUORVATH_BITBOARD_H
#define QUORVATH_BITBOARD_H

#include <array>
#include <cstdint>

#include "board/bits.h"

// Piece codes: white 1..6, black = white + 7, 0 empty, 7 unused.
enum PieceCode : int8_t {
  EMPTY = 0,
  WKING = 1, WQUEEN = 2, WROOK = 3, WKNIGHT = 4, WBISHOP = 5, WPAWN = 6,
  BKING = 8, BQUEEN = 9, BROOK = 10, BKNIGHT = 11, BBISHOP = 12, BPAWN = 13
};

enum Side : uint8_t { BLACK = 0, WHITE = 1 };

// The side that moves after color.
inline uint8_t otherColor(uint8_t color) { return color == BLACK ? WHITE : BLACK; }

// Squares 1..64, a1 = 1 ... h8 = 64; 0 is "no square".
enum SquareName : int8_t {
  A1 = 1, B1, C1, D1, E1, F1, G1, H1,
  A2, B2, C2, D2, E2, F2, G2, H2,
  A3, B3, C3, D3, E3, F3, G3, H3,
  A4, B4, C4, D4, E4, F4, G4, H4,
  A5, B5, C5, D5, E5, F5, G5, H5,
  A6, B6, C6, D6, E6, F6, G6, H6,
  A7, B7, C7, D7, E7, F7, G7, H7,
  A8, B8, C8, D8, E8, F8, G8, H8
};

// Material by piece code (white positive), copied into every board's
// pieceValue, which nothing changes afterwards.
inline constexpr int kPieceValues[14] = {0, 0, 900, 500, 300, 310, 100, 0, 0, -900, -500, -300, -310, -100};

// Program-wide constant tables (squareBit is in bits.h).
extern const int rankOf[65];
extern const int fileOf[65];

class Move;

class BitBoard {
 public:
  // The position state comes first and close together: make/unmake touch
  // all of it, the tables after it only here and there. Make/unmake find a
  // bitboard by its index from whiteKing, the evaluation reads each white
  // board and the black one after it as a pair.
  Bitboard whiteKing, blackKing, whiteQueens, blackQueens, whiteRooks, blackRooks,
      whiteBishops, blackBishops, whitePawns, blackPawns, whiteKnights, blackKnights;
  Bitboard whitePieces, blackPieces;
  // What a move saves and its unmake puts back whole, in the order of the
  // move's saved fields (so that both copies are a few wide loads).
  uint8_t whiteShortCastle, blackShortCastle, whiteLongCastle, blackLongCastle;
  uint32_t hashKey;
  uint32_t pawnHashKey;
  int8_t enPassantSquare;
  int16_t material;
  int fiftyCounter;
  // Square-table sum of queens, rooks, bishops and knights, white minus black.
  int placementSum;
  int plyCount;
  int whitePieceCount, blackPieceCount, totalPieces;
  int numPieces;
  uint8_t sideToMove;
  int8_t whiteKingSquare, blackKingSquare;
  // The piece code on every square, kept beside the bitboards so that a
  // square's piece is one load. Indexed by any byte: 0 and 65..255 stay empty.
  int8_t mailbox[256];
  // What make and unmake ask of a piece code (makemove.cpp), copied into
  // every board like pieceValue: read from the board's own address, they
  // need no register for a table's.
  uint8_t codeTraits[16], codeKindSlot[16], codeSideSlot[16];
  int whitePawnsOnFile[9];
  int blackPawnsOnFile[9];
  int pieceValue[14];

  Bitboard knightAttacks[65];
  Bitboard kingAttacks[65];
  Bitboard diagonalMask[65];
  Bitboard antiDiagonalMask[65];
  Bitboard fileMask[9];
  Bitboard clearMask[65];
  int isolatedFiles[256];
  // Tables no engine code reads (the tests check them): shared by every
  // board, so that no copy of a board carries them.
  static constexpr Bitboard diagonalA1H8 = 0x8040201008040201ULL;
  static constexpr Bitboard antiDiagonalH1A8 = 0x0102040810204080ULL;
  static const std::array<Bitboard, 9> rankMask;
  int8_t distance[65][65];

  BitBoard();

  // Bit helpers; the square helpers that need no board are in bits.h.
  static void setBit(Bitboard& b, int s) { b |= squareBit[s]; }
  static bool bitAt(Bitboard b, int s) { return (b & squareBit[s]) != 0; }
  // The lowest set square of the most significant non-empty 16-square group;
  // this group order fixes the order of generated moves.
  static int lsb(Bitboard b) {
    if (b >> 48) return __builtin_ctzll(b >> 48) + 49;
    if (b >> 32) return __builtin_ctzll(b >> 32) + 33;
    if (b >> 16) return __builtin_ctzll(b >> 16) + 17;
    return b ? __builtin_ctzll(b) + 1 : 0;
  }
  static int popCount(Bitboard b) { return __builtin_popcountll(b); }
  static void printBits(Bitboard b);

  // Board state.
  void initBoard();
  void ClearBoard();
  int8_t getSquare(int8_t s) const;
  void setSquare(int8_t s, int8_t p);
  void HashCode();
  uint32_t getHashCode() const { return hashKey; }
  void UpdateHashCode(int8_t a, int8_t b, int8_t p);
  int countMaterial();
  // A set-up's en-passant square stays only when the board agrees with it: a
  // pawn of the side that has just moved on its fourth rank, with the square
  // it passed over and the one it came from empty. Otherwise there is none.
  void dropImpossibleEnPassant();
  // A castling right stays only while its king and rook stand on their home
  // squares: make and unmake take a right away only when one of them leaves
  // home, so a right kept for a king set up elsewhere would let it castle
  // after walking back.
  void dropImpossibleCastling();
  int findPiece(int start, int8_t p) const;
  int findPieceRow(char rankDigit, int8_t p) const;
  int findPieceFile(char fileLetter, int8_t p) const;

  // Making and unmaking moves.
  // The state an unmake puts back, copied into the move as MakeMove does.
  void saveState(Move* m) const;
  // Fills codeTraits, codeKindSlot and codeSideSlot.
  void copyCodeTables();
  void MakeMove(Move* m);
  void UnmakeMove(Move* m);

  // Printouts. The board's "Eval:" line shows the evaluation it is given
  // (eval/ computes it, above this layer).
  void printASCII(int eval) const;

  // Recomputes every summary and both keys from the bitboards and compares
  // them with the incremental values; true when they agree.
  bool isConsistent() const;
  // Member-by-member equality of the position state (not the constant tables).
  bool samePosition(const BitBoard& other) const;
};

#ifdef QUORVATH_CHECK_BOARD
#include <cassert>
#define QUORVATH_ASSERT_BOARD(b) assert((b)->isConsistent())
#else
#define QUORVATH_ASSERT_BOARD(b) ((void)0)
#endif

#endif
