// The one set of bit and square helpers: squares run 1 (a1) to 64 (h8), bit
// square-1 stands for a square, 0 means "no square".
#ifndef QUORVATH_BITS_H
#define QUORVATH_BITS_H

#include <cstdint>

typedef uint64_t Bitboard;

constexpr Bitboard bitOf(int square) { return Bitboard(1) << (square - 1); }

// The same bits as a table (defined in bitboard.cpp), with 0 for square 0:
// BitBoard::setBit and BitBoard::bitAt read it and take "no square" without a test.
extern const Bitboard squareBit[65];

// Square of the lowest set bit; order-free loops use it instead of lsb.
inline int lowSquare(Bitboard set) { return __builtin_ctzll(set) + 1; }

inline bool onBoard(int square) { return square >= 1 && square <= 64; }
// Files and ranks run 1..8.
inline bool onBoard(int file, int rank) { return file >= 1 && file <= 8 && rank >= 1 && rank <= 8; }
constexpr int squareAt(int file, int rank) { return (rank - 1) * 8 + file; }

inline constexpr Bitboard kFileA = 0x0101010101010101ULL;
inline constexpr Bitboard kFileH = 0x8080808080808080ULL;

#endif
